#include "collection/collectionsearch.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

#include "collection/namematching.h"
#include "core/textrules.h"
#include "tagging/parsenameformat.h"

namespace collection {

namespace {

struct ArtistTitle {
  QString artist, title;
};

// The dummy extension lets the parser strip "an extension" while the text
// itself stays whole.
ArtistTitle ParseEntry(const QString& text, const QString& format) {
  const TagFields f = ParseNameFormat(text + QStringLiteral(".xxx"), format);
  return {f.artist, f.title};
}

QString KeyOf(const ArtistTitle& at, int option) {
  QString a = txt::LowerAscii(at.artist), t = txt::LowerAscii(at.title);
  if (option == moRemovePunctuation) {
    a = RemovePunctuation(a);
    t = RemovePunctuation(t);
  }
  return a + QChar(0x1F) + t;
}

}  // namespace

SearchResult SearchCollection(const SearchRequest& req, const JobHooks& hooks, const SearchFound& shown) {
  SearchResult res;
  QStringList wanted;  // the non-blank wanted lines in order
  for (const QString& q : req.wanted)
    if (!txt::IsBlank(q)) wanted.append(q);
  const auto addFound = [&](const QString& line) {
    res.found.append(line);
    if (shown) shown(line);
  };
  // One source entry: the lines it finds are added to res.found.
  std::function<void(const QString& entry)> searchEntry;

  // Each wanted line's words are prepared once; a source entry is compared
  // until its first match, since a found line then holds it.
  QList<WordSet> wantedWords;
  // Only wanted lines sharing a Soundex code with the entry can score above
  // 0; an index by code finds them (in wanted-list order) without scoring
  // every pair. A threshold of 0 or less accepts every pair, so then all
  // lines are candidates.
  QHash<quint32, std::vector<int>> byCode;
  std::vector<int> all;
  std::vector<int> candidates;
  QString foundText;  // every found line, separated, for the "already paired" test
  // Exact forms: the wanted lines are parsed once and looked up by key, in
  // wanted-list order for each source entry.
  QHash<QString, QList<qsizetype>> byKey;
  QSet<QString> foundFolded;

  if (req.option == moCloseMatch) {
    for (const QString& q : wanted) wantedWords.append(PrepareWords(txt::Trim(q)));
    for (int k = 0; k < int(wanted.size()); ++k)
      for (quint32 code : wantedWords[k].soundex) {
        std::vector<int>& list = byCode[code];
        if (list.empty() || list.back() != k) list.push_back(k);
      }
    all.resize(wanted.size());
    for (int k = 0; k < int(all.size()); ++k) all[k] = k;
    searchEntry = [&](const QString& s) {
      const QString st = txt::Trim(s);
      if (st.isEmpty() || foundText.contains(st)) return;
      const WordSet sw = PrepareWords(st);
      const std::vector<int>* order = &all;
      if (req.relevance > 0) {
        candidates.clear();
        for (quint32 code : sw.soundex) {
          const auto it = byCode.constFind(code);
          if (it != byCode.constEnd()) candidates.insert(candidates.end(), it->begin(), it->end());
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        order = &candidates;
      }
      for (int k : *order) {
        const int r = Relevance(sw, wantedWords[k]);
        if (r < req.relevance) continue;
        const QString line = QString::number(r) + QStringLiteral("% match: ") + wanted[k] + QStringLiteral(" & ") + st;
        addFound(line);
        foundText += line + u'\n';
        break;
      }
    };
  } else {
    for (qsizetype k = 0; k < wanted.size(); ++k)
      byKey[KeyOf(ParseEntry(wanted[k], req.searchFormat), req.option)].append(k);
    searchEntry = [&](const QString& s) {
      if (txt::IsBlank(s)) return;
      const auto it = byKey.constFind(KeyOf(ParseEntry(s, req.sourceFormat), req.option));
      if (it == byKey.constEnd()) return;
      for (qsizetype k : *it) {
        const QString folded = wanted[k].toLower();
        if (foundFolded.contains(folded)) continue;
        foundFolded.insert(folded);
        addFound(wanted[k]);
      }
    };
  }
  (void)RunListJob(int(req.source.size()), hooks, nullptr, {}, [&](int i) {
    searchEntry(req.source[i]);
    return Result::Ok();
  });
  res.stopped = !hooks.IsRunning();

  // Not-found pass, also after a stop.
  if (req.option == moCloseMatch) {
    for (const QString& q : req.wanted) {
      bool hit = false;
      for (const QString& f : res.found)
        if (f.contains(q)) {
          hit = true;
          break;
        }
      if (!hit && !txt::IsBlank(q)) res.notFound.append(txt::Trim(q));
    }
  } else {
    const QSet<QString> found(res.found.begin(), res.found.end());
    for (const QString& q : req.wanted)
      if (!found.contains(q) && !txt::IsBlank(q)) res.notFound.append(txt::Trim(q));
  }
  return res;
}

}  // namespace collection
