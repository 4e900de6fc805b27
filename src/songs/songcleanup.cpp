#include "songs/songcleanup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include "core/fileops.h"
#include "core/textrules.h"
#include "songs/songlookup.h"

QString SongTitleRow::CoverPath() const { return txt::ChangeFileExt(txt::Trim(folder) + txt::Trim(before), ".jpg"); }

QString SongTitleRow::Cell(int column) const {
  switch (column) {
    case scExists:
      return exists ? kSongYes : kSongNo;
    case scImage:
      return hasCover ? kSongYes : kSongNo;
    case scImgURL:
      return imageURL;
    case scFolder:
      return folder;
    case scBefore:
      return before;
    case scAfter:
      return after;
    case scChanged:
      return Changed() ? QString::fromUtf8(kSongChangedMark) : QString();
    case scYear:
      return year;
    default:
      return {};
  }
}

QStringList SongTitleHeaders() {
  return {"Exists", "Image", "Img URL", "Folder", "Filename (Before)", "Filename (After)", "<>", "Year"};
}

QString SongHeaderHint(int column) {
  static const char* const hints[] = {
      "Local File Exists", "Local Cover Image Exists", "Cover Image URL",  "Folder",
      "Filename (Before)", "Filename (After)",         "Filename changed", "Release Year"};
  return column >= 0 && column < scColumnCount ? QString::fromLatin1(hints[column]) : QString();
}

QString SongCellHint(const SongTitleRow& row, int column) {
  switch (column) {
    case scExists:
      return row.exists ? "Local File exists" : "Local File does not exist";
    case scImage:
      return row.hasCover ? "Local Cover Image does exist" : "Local Cover Image does not exist";
    case scChanged:
      if (row.Changed()) return "Before/After Filename does not match";
      if (!row.after.isEmpty()) return "Before/After Filenames matches";
      return {};
    default:
      return row.Cell(column);
  }
}

namespace {

// Whether files of a collection exist, answered from one reading of each
// folder instead of a look at every file: a folder of 20,000 tracks and their
// covers is read in a few system calls. A name the listing cannot vouch for
// (a link, an entry of unknown type, a name the folder holds only in another
// letter case, a folder that cannot be listed) is looked at itself.
class FolderListings {
 public:
  bool IsFile(const QString& folder, const QString& name) {
    const Listing& l = Of(folder);
    if (l.listed) {
      if (l.files.contains(name)) return true;
      if (!l.others.contains(name) && !l.folded.contains(name.toCaseFolded())) return false;
    }
    return FileExists(folder + name);
  }

 private:
  struct Listing {
    bool listed = false;
    QSet<QString> files;   // regular files
    QSet<QString> others;  // links and entries of unknown type
    QSet<QString> folded;  // every name, case folded
  };

  const Listing& Of(const QString& folder) {
    auto it = listings_.find(folder);
    if (it != listings_.end()) return *it;
    Listing l;
    if (DIR* d = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData())) {
      l.listed = true;
      while (const dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (e->d_type == DT_REG)
          l.files.insert(name);
        else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN)
          l.others.insert(name);
        l.folded.insert(name.toCaseFolded());
      }
      ::closedir(d);
    }
    return *listings_.insert(folder, std::move(l));
  }

  QHash<QString, Listing> listings_;
};

}  // namespace

QList<SongTitleRow> BuildSongTitleGrid(const QStringList& fileLines, const CachedSongInfo& cached) {
  QList<SongTitleRow> rows;
  rows.reserve(fileLines.size());
  FolderListings listings;
  for (const QString& line : fileLines) {
    const QString path = txt::Trim(line);
    if (path.isEmpty()) continue;
    SongTitleRow row;
    row.folder = txt::ExtractFilePath(path);
    row.before = txt::ExtractFileName(path);
    // A name that is not a plain file name ("", ".", "..") is looked at itself.
    const bool plain = !row.before.isEmpty() && row.before != QLatin1String(".") && row.before != QLatin1String("..");
    row.exists = plain ? listings.IsFile(row.folder, row.before) : FileExists(path);
    const QString cover = txt::ChangeFileExt(txt::Trim(row.before), ".jpg");
    row.hasCover = plain && cover == txt::ExtractFileName(row.CoverPath()) ? listings.IsFile(row.folder, cover)
                                                                           : FileExists(row.CoverPath());
    if (cached) {
      const QString ext = txt::ExtractFileExt(row.before);
      cached(row.before.left(row.before.size() - ext.size()), row.year, row.imageURL);
    }
    rows.append(std::move(row));
  }
  return rows;
}

bool UsesOnlineOptions(const SongCleanupOptions& o) {
  return o.VerifySpelling || o.GetReleaseYear || o.GetCoverImageURL || o.DownloadCoverImages;
}

bool NeedsLookUp(const SongCleanupOptions& o, const QString& year) {
  return o.VerifySpelling || (o.GetReleaseYear && txt::IsBlank(year)) || o.GetCoverImageURL || o.DownloadCoverImages;
}

namespace {

bool IsOpeningBracket(QChar c) { return c == u'(' || c == u'[' || c == u'{'; }
bool IsClosingBracket(QChar c) { return c == u')' || c == u']' || c == u'}'; }
bool IsBracket(QChar c) { return IsOpeningBracket(c) || IsClosingBracket(c); }

// The first featured credit word of text: "feat.", "ft." or "featuring" as a
// word of its own (case ignored). at is -1 when there is none.
struct CreditWord {
  qsizetype at = -1;
  qsizetype length = 0;
};

CreditWord FindFeaturedCredit(const QString& text) {
  static const QLatin1String kWords[] = {QLatin1String("feat."), QLatin1String("ft."), QLatin1String("featuring")};
  const QString lower = txt::LowerAscii(text);
  CreditWord first;
  for (const QLatin1String word : kWords) {
    for (qsizetype at = lower.indexOf(word); at >= 0; at = lower.indexOf(word, at + 1)) {
      if (at > 0 && lower.at(at - 1).isLetterOrNumber()) continue;  // "Defeat."
      const qsizetype end = at + word.size();
      if (!word.endsWith(u'.') && end < lower.size() && lower.at(end).isLetterOrNumber()) continue;
      if (first.at < 0 || at < first.at) first = {at, word.size()};
      break;
    }
  }
  return first;
}

// Joins two pieces of a title with one blank, none before a closing bracket.
QString JoinTitle(const QString& left, const QString& right) {
  const QString l = txt::Trim(left), r = txt::Trim(right);
  if (l.isEmpty() || r.isEmpty()) return l + r;
  return IsClosingBracket(r.front()) ? l + r : l + u' ' + r;
}

}  // namespace

QString MoveFeaturedArtist(const QString& name) {
  const qsizetype dash = name.indexOf(QLatin1String(" - "));
  if (dash < 0) return name;
  const QString artist = txt::Trim(name.left(dash));
  QString title = txt::Trim(name.mid(dash + 3));
  const CreditWord word = FindFeaturedCredit(title);
  const qsizetype at = word.at;
  if (artist.isEmpty() || at < 0) return name;
  // The bracket the credit stands in, if any ("Rain (feat. Anna)").
  qsizetype open = -1;
  {
    QList<qsizetype> opened;
    for (qsizetype i = 0; i < at; ++i) {
      if (IsOpeningBracket(title.at(i))) opened.append(i);
      if (IsClosingBracket(title.at(i)) && !opened.isEmpty()) opened.removeLast();
    }
    if (!opened.isEmpty()) open = opened.last();
  }
  QString credit;
  if (open >= 0) {
    // The credit runs to the bracket's own closing one (or to the end when it
    // has none). A bracket that held only the credit goes with it; one that
    // holds more ("(Remix feat. Anna)") keeps the rest.
    qsizetype close = at;
    for (int depth = 0; close < title.size(); ++close) {
      if (IsOpeningBracket(title.at(close))) ++depth;
      if (IsClosingBracket(title.at(close)) && depth-- == 0) break;
    }
    credit = txt::Trim(title.mid(at, close - at));
    if (txt::IsBlank(title.mid(open + 1, at - open - 1)))
      title = JoinTitle(title.left(open), title.mid(close + 1));
    else
      title = JoinTitle(title.left(at), title.mid(close));
  } else {
    // A credit that is not in brackets ends where a bracketed note begins
    // ("Rain feat. Anna (Remix)").
    qsizetype end = at;
    while (end < title.size() && !IsBracket(title.at(end))) ++end;
    credit = txt::Trim(title.mid(at, end - at));
    title = JoinTitle(title.left(at), title.mid(end));
  }
  // Only a credit that names someone moves, and only when a title remains.
  if (txt::IsBlank(credit.mid(word.length)) || title.isEmpty()) return name;
  return artist + u' ' + credit + QLatin1String(" - ") + title;
}

namespace {

QString Stem(const QString& fileName) { return fileName.left(fileName.size() - txt::ExtractFileExt(fileName).size()); }

}  // namespace

QString CleanUpSongFileName(const QString& folder, const QString& fileName, QString& imageURL, QString& year,
                            const SongCleanupOptions& o, const PreparedRules& rules, const SongOnline& online) {
  const QString ext = txt::ExtractFileExt(fileName);
  QString name = Stem(fileName);
  imageURL.clear();
  if (o.RemoveTrackNums) name = RemoveTrackNumber(txt::Trim(name), rules);
  if (o.ApplyTitleCase) name = ApplyTitleCase(name, o.ApplyTitleCaseExceptions, rules);
  if (o.ApplyDefaultReplaceRules) name = ApplyReplaceRules(name, rules);
  if (o.RemoveSpaces) name = RemoveExtraSpaces(name);
  if (o.MoveFeaturedArtists) name = MoveFeaturedArtist(name);
  if (NeedsLookUp(o, year) && online.lookUp) {
    online.lookUp(name, imageURL, year);
    // The service's spelling may hold a path separator ("AC/DC"), which no
    // file name can.
    name.remove(u'/');
  }
  if (o.DownloadCoverImages && !imageURL.isEmpty() && online.downloadCover && songs::IsCoverImageURL(imageURL)) {
    const QString track = folder + fileName;
    const QString jpg = txt::ChangeFileExt(track, ".jpg");
    // Failures are left to the run, which tries again and logs them.
    if (FileExists(track) && !QFileInfo::exists(jpg)) (void)online.downloadCover(imageURL, jpg);
  }
  // A name the clean-up empties ("01.mp3") keeps its text: an extension alone
  // would make a hidden file.
  if (txt::IsBlank(name)) name = Stem(fileName);
  QString newExt = ext;
  if (o.ForceExtToUpperCase)
    newExt = ext.toUpper();
  else if (o.ForceExtToLowerCase)
    newExt = ext.toLower();
  return txt::Trim(name + newExt);
}

QList<HighlightRange> SongNameChanges(const QString& before, const QString& after) {
  const QString beforeExt = txt::ExtractFileExt(before), afterExt = txt::ExtractFileExt(after);
  const QString afterStem = Stem(after);
  QList<HighlightRange> ranges = HighlightLineChanges(Stem(before), afterStem);
  const auto stemLength = static_cast<int>(afterStem.size());
  for (int i = 0; i < afterExt.size(); ++i) {
    if (i < beforeExt.size() && beforeExt.at(i) == afterExt.at(i)) continue;
    if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == stemLength + i)
      ++ranges.last().length;
    else
      ranges.append({0, stemLength + i, 1});
  }
  return ranges;
}

void OnlineCallSpacing::WaitTurn(const std::function<void()>& pump, const std::function<bool()>& keepWaiting) {
  if (!last_.isValid()) return;
  while (last_.elapsed() < kSpacingMs) {
    if (keepWaiting && !keepWaiting()) return;
    QThread::msleep(20);
    if (pump) pump();
  }
}

namespace {

bool SameFile(const QString& a, const QString& b) {
  struct stat sa {
  }, sb{};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Renames without replacing anything. A change of letter case alone on a
// file system that ignores case (a memory card) finds "the target" there
// already: it is the file itself, so the name goes through a temporary one.
Result RenameKeepingOthers(const QString& from, const QString& to) {
  Result r = RenameNoReplace(from, to);
  if (r.ok() || r.kind() != ErrorKind::Exists) return r;
  if (QString::compare(from, to, Qt::CaseInsensitive) != 0 || !SameFile(from, to)) return r;
  const QString tmp = from + ".quillon-rename";
  if (!RenameNoReplace(from, tmp).ok()) return r;
  Result second = RenameNoReplace(tmp, to);
  if (!second.ok()) (void)RenameNoReplace(tmp, from);
  return second;
}

// A proposal is a name within the track's folder, never a path.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..");
}

// Fills the proposal of a row (step one of each row of a run).
void ProposeName(SongTitleRow& row, SongRunContext& ctx, bool spaced) {
  QString year = txt::Trim(row.year);
  QString url = txt::Trim(row.imageURL);
  // Only rows that ask the service wait for their turn.
  const bool asks = spaced && ctx.online.lookUp && NeedsLookUp(ctx.options, year);
  if (asks) ctx.spacing.WaitTurn(ctx.hooks.pump);
  row.after = CleanUpSongFileName(row.folder, row.before, url, year, ctx.options, ctx.rules, ctx.online);
  if (asks) ctx.spacing.Mark();
  if (ctx.options.GetReleaseYear) row.year = year;
  if (ctx.options.GetCoverImageURL) row.imageURL = url;
  // The clean-up fetches a cover only when it found an address.
  if (ctx.options.DownloadCoverImages && !url.isEmpty()) row.hasCover = FileExists(row.CoverPath());
}

void DownloadMissingCover(SongTitleRow& row, SongRunContext& ctx) {
  // Without an address there is nothing to fetch or to complain about.
  const QString address = txt::Trim(row.imageURL);
  if (!ctx.options.DownloadCoverImages || address.isEmpty()) return;
  const QString track = row.Path();
  const QString jpg = row.CoverPath();
  if (!FileExists(track) || QFileInfo::exists(jpg)) return;
  if (songs::IsCoverImageURL(address)) {
    if (!ctx.online.downloadCover) return;
    const Result r = ctx.online.downloadCover(address, jpg);
    if (!r.ok() && r.kind() != ErrorKind::Cancelled) ctx.log.Append(QString::fromUtf8("\u2022 ") + r.message());
    row.hasCover = FileExists(jpg);
  } else if (!address.isEmpty()) {
    ctx.log.Append(QString::fromUtf8("\u2022 Invalid Cover Image URL for Track: ") + track);
  }
}

}  // namespace

void RenameSongTitleRow(SongTitleRow& row, SongRunContext& ctx) {
  if (row.after.isEmpty()) return;
  if (row.after == row.before) {
    row.after.clear();
    return;
  }
  const QString oldPath = row.Path();
  const QString oldCover = row.CoverPath();
  if (!IsPlainFileName(row.after)) {
    ctx.log.Append(ItemLogLine(oldPath, "Rename Failed - \"" + row.after + "\" is not a file name"));
    return;
  }
  const QString newPath = row.folder + row.after;
  const Result r = RenameKeepingOthers(oldPath, newPath);
  if (!r.ok()) {
    ctx.log.Append(ItemLogLine(oldPath, "Rename Failed - " + r.message()));
    return;
  }
  if (ctx.renamed) ctx.renamed(oldPath, newPath);
  row.before = row.after;
  row.after.clear();
  if (FileExists(oldCover) && !SameFile(oldCover, row.CoverPath())) {
    const Result c = RenameKeepingOthers(oldCover, row.CoverPath());
    if (!c.ok()) ctx.log.Append(ItemLogLine(oldPath, "Rename Failed for Cover Image - " + c.message()));
  }
  row.hasCover = FileExists(row.CoverPath());
  row.exists = FileExists(row.Path());
}

bool RunSongTitleCleanup(QList<SongTitleRow>& rows, bool simulate, SongRunContext& ctx) {
  const ListJobResult run = RunListJob(static_cast<int>(rows.size()), ctx.hooks, nullptr, {}, [&](int i) {
    SongTitleRow& row = rows[i];
    if (txt::IsBlank(row.before)) return Result::Ok();
    if (row.exists) {
      if (row.after.isEmpty()) ProposeName(row, ctx, true);
      if (!simulate) RenameSongTitleRow(row, ctx);
    }
    DownloadMissingCover(row, ctx);
    ctx.hooks.Changed(i);
    return Result::Ok();
  });
  return !run.stopped;
}

bool RunSongTitleRenames(QList<SongTitleRow>& rows, SongRunContext& ctx) {
  const ListJobResult run = RunListJob(static_cast<int>(rows.size()), ctx.hooks, nullptr, {}, [&](int i) {
    if (rows[i].after.isEmpty()) return Result::Ok();
    RenameSongTitleRow(rows[i], ctx);
    ctx.hooks.Changed(i);
    return Result::Ok();
  });
  return !run.stopped;
}

void SimulateSongTitleRow(SongTitleRow& row, SongRunContext& ctx) { ProposeName(row, ctx, false); }

std::optional<QString> AcceptReleaseYear(const QString& input) {
  const QString t = txt::Trim(input);
  if (t.isEmpty()) return QString();
  bool ok = false;
  const int y = t.toInt(&ok);
  if (!ok || y < 1900 || y > QDate::currentDate().year()) return std::nullopt;
  return QString::number(y);
}
