/*
 * Looks up a song name in the song service's search and, from the releases it finds, derives the
 * most used artist and title spelling, the earliest year and a cover address. LookUpSong splits
 * the name and builds the search address. It pages through answers with Fetch, which spaces
 * requests by spacingMs and retries once after a 429. Each page passes through ParseSearchResults,
 * which keeps the items that mention the title and normalises their titles. CandidateCounter then
 * tallies the spellings, ChooseCover and EarliestYear pick the rest, and RememberLookUp stores the
 * result in a YearCache. lastRequestMs_ is the only state a SongLookup carries from one request to
 * the next.
 */
#include "songs/songlookup.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <chrono>

#include "core/textrules.h"
#include "web/retrieve.h"

namespace songs {

namespace {

const QString kDash = QStringLiteral(" - ");
// A search that keeps naming further pages is not followed for ever.
constexpr int kMaxPages = 50;

// Monotonic milliseconds, so the spacing and retry waits are not disturbed by changes to the wall
// clock.
qint64 SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One replace pass leaves pairs behind in longer runs, e.g. "a   b" becomes "a  b", so it repeats
// until no double blank is left.
QString CollapseBlanks(QString s) {
  while (s.contains(QLatin1String("  "))) s.replace(QLatin1String("  "), QLatin1String(" "));
  return s;
}

// Replaces a word form wherever it starts a word (case ignored); "Left
// Behind" keeps its "ft ".
QString ReplaceWordForm(const QString& text, QLatin1String form, QLatin1String by) {
  // The search always runs over the original text, so text already inserted is never matched
  // again.
  qsizetype at = text.indexOf(form, 0, Qt::CaseInsensitive);
  if (at < 0) return text;
  QString s;
  s.reserve(text.size() + 8);
  qsizetype from = 0;
  for (; at >= 0; at = text.indexOf(form, at, Qt::CaseInsensitive)) {
    // A hit preceded by a letter or digit is not the start of a word, e.g. the "ft " inside "Left
    // "; the search moves on by one character.
    if (at > 0 && text.at(at - 1).isLetterOrNumber()) {
      ++at;
      continue;
    }
    s.append(QStringView(text).mid(from, at - from));
    s.append(by);
    from = at += form.size();
  }
  s.append(QStringView(text).mid(from));
  return s;
}

// "Beatles, The - Help" -> "The Beatles - Help".
QString MoveArticle(const QString& value) {
  // Without " - ", or without ", The" in the artist part, the value comes back unchanged. The
  // remove drops the five characters of ", The": "Beatles, The" becomes "Beatles".
  const qsizetype dash = value.indexOf(kDash);
  if (dash < 0) return value;
  QString artist = txt::Trim(value.left(dash));
  const QString title = txt::Trim(value.mid(dash + kDash.size()));
  const qsizetype the = artist.indexOf(QLatin1String(", The"));
  if (the < 0) return value;
  artist.remove(the, 5);
  return QStringLiteral("The ") + txt::Trim(artist) + kDash + title;
}

// Text values of a JSON item, nested lists and objects included.
void CollectTexts(const QJsonValue& value, QStringList& texts) {
  // Only string values count; numbers, booleans and nulls add nothing, and object keys are not
  // collected.
  if (value.isString()) {
    texts.append(value.toString());
  } else if (value.isArray()) {
    for (const QJsonValue& v : value.toArray()) CollectTexts(v, texts);
  } else if (value.isObject()) {
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) CollectTexts(it.value(), texts);
  }
}

bool Mentions(const QJsonObject& item, const QString& title) {
  QStringList texts;
  CollectTexts(item, texts);
  return std::any_of(texts.begin(), texts.end(),
                     [&title](const QString& t) { return t.contains(title, Qt::CaseInsensitive); });
}

QString TextOf(const QJsonValue& value) {
  if (value.isString()) return txt::Trim(value.toString());
  // Integer JSON numbers become their text, so a year sent as 1987 or as "1987" reads the same.
  if (value.isDouble()) return QString::number(value.toInteger());
  return {};
}

bool HasCoverExtension(const QString& address) {
  return address.contains(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
         address.contains(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// A release's thumbnail is usable only if it is non-blank and names a ".jpg" or ".jpeg" anywhere
// in it, case ignored.
bool UsableCover(const TTrackInfo& r) { return !txt::IsBlank(r.ImgURL) && HasCoverExtension(r.ImgURL); }

// The cover of the first release named artist - title (exact spelling, then
// any case), else of the first release that names the title.
QString ChooseCover(const QList<TTrackInfo>& records, const QString& artist, const QString& title) {
  const QString song = artist + kDash + title;
  // If the exact spelling names any release, the search ends there, even when none of those
  // releases has a usable cover. The case-insensitive pass runs only when no release named the
  // song exactly, and the title-only fallback runs only when neither pass found one. For example,
  // with "ABBA - Waterloo" lacking a cover and "Waterloo Sunset" having one, the result is empty.
  for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
    bool named = false;
    for (const TTrackInfo& r : records) {
      if (!r.Title.contains(song, cs)) continue;
      named = true;
      if (UsableCover(r)) return r.ImgURL;
    }
    // Releases of the song exist but show no usable picture: none of another song's.
    if (named) return {};
  }
  for (const TTrackInfo& r : records)
    if (r.Title.contains(title, Qt::CaseInsensitive) && UsableCover(r)) return r.ImgURL;
  return {};
}

QString EarliestYear(const QList<TTrackInfo>& records) {
  // 9999 means none found. The parser keeps only years from 1900 to the current year, so any kept
  // year is below it.
  int earliest = 9999;
  for (const TTrackInfo& r : records) {
    bool ok = false;
    const int y = r.RelYear.toInt(&ok);
    if (ok && y < earliest) earliest = y;
  }
  return earliest < 9999 ? QString::number(earliest) : QString();
}

// "Retry-After: 5" or "Retry-After: <HTTP date>", in milliseconds; -1 when absent or unreadable.
qint64 RetryAfterMs(const QByteArray& header) {
  const QString value = QString::fromLatin1(header).trimmed();
  if (value.isEmpty()) return -1;
  bool ok = false;
  const qint64 seconds = value.toLongLong(&ok);
  // A plain number means seconds: "5" gives 5000, and a negative value counts as unreadable. Any
  // other value is parsed as a date, and the time until then is returned, or 0 once it has passed.
  if (ok) return seconds < 0 ? -1 : seconds * 1000;
  const QDateTime when = QDateTime::fromString(value, Qt::RFC2822Date);
  if (!when.isValid()) return -1;
  return qMax<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(when));
}

QString FetchError(const QString& why) { return QString::fromLatin1(kRetrieveErrorPrefix) + why; }

}  // namespace

QString StripArtistNumbering(const QString& text) {
  if (!text.contains(QLatin1Char('('))) return text;
  const qsizetype dash = text.indexOf(kDash);
  QString artist = txt::Trim(dash < 0 ? text : text.left(dash));
  const QString title = dash < 0 ? QString() : txt::Trim(text.mid(dash + kDash.size()));
  // Tries " (2)" to " (99)" while the artist still holds a "("; " (1)" is never removed. "Nirvana
  // (2) - Lithium" becomes "Nirvana - Lithium", and text without " - " is all artist.
  for (int i = 2; i <= 99 && artist.contains(QLatin1Char('(')); ++i) {
    const QString number = QStringLiteral("(%1)").arg(i);
    if (artist.contains(number)) artist.remove(QLatin1Char(' ') + number);
  }
  return dash < 0 ? artist : artist + kDash + title;
}

QString UnescapeUnicode(const QString& text) {
  QString s;
  s.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    // Keeps every character except codes 0 to 31 and 127 to 160; no escape sequences are decoded
    // here.
    if (c < 32 || (c >= 127 && c <= 160)) continue;
    s.append(ch);
  }
  return s;
}

QString NormaliseReleaseTitle(const QString& title) {
  static const std::pair<const char*, const char*> kForms[] = {
      {"featuring ", "feat. "}, {"feat. ", "feat. "}, {"feat ", "feat. "}, {"ft. ", "feat. "},
      {"ft ", "feat. "},        {"versus ", "vs. "},  {"Vs. ", "vs. "},    {"VS ", "vs. "},
  };
  QString s = title;
  // Matching ignores case, so a pair that maps a form to itself still normalises its case ("FEAT.
  // " becomes "feat. "). "featuring " comes before "feat ", so the longer form is not broken by
  // the shorter one.
  for (const auto& [form, by] : kForms) s = ReplaceWordForm(s, QLatin1String(form), QLatin1String(by));
  // Numbering must go before the cut at the first "(": "Artist (2) - Song (Remix)" becomes "Artist
  // - Song". In the other order, the whole title would be lost.
  s = StripArtistNumbering(s);
  s = UnescapeUnicode(s);
  while (s.contains(QLatin1String(".."))) s.replace(QLatin1String(".."), QLatin1String("."));
  s.remove(QLatin1Char('*'));
  s = CollapseBlanks(s);
  if (const qsizetype open = s.indexOf(QLatin1Char('(')); open >= 0) s = txt::Trim(s.left(open));
  // Runs after the cut, so a bracketed tail cannot end up inside the moved artist.
  if (s.contains(QLatin1String(", The"))) s = MoveArticle(s);
  return txt::Trim(s);
}

ResultOr<SearchPage> ParseSearchResults(const QString& title, const QByteArray& answer, const QUrl& pageUrl,
                                        int currentYear) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
  // The answer must be a JSON object with a "results" array; otherwise the JSON error, or "no
  // search results", is reported with the page address.
  if (error.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value("results").isArray()) {
    const QString why =
        error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("it holds no search results");
    return Result::Fail(ErrorKind::Invalid,
                        FetchError(QStringLiteral("The answer of the song service (%1) is not usable: %2")
                                       .arg(pageUrl.toDisplayString(), why)));
  }
  const QJsonObject root = doc.object();
  SearchPage page;
  for (const QJsonValue& value : root.value("results").toArray()) {
    if (!value.isObject()) continue;
    const QJsonObject item = value.toObject();
    // Items that do not mention the title anywhere are dropped before any field is read.
    if (!Mentions(item, title)) continue;
    TTrackInfo record;
    // A title longer than a file name can be is no spelling anyone can use:
    // the release is left out. An over-long address is left out alone.
    if (const QString t = TextOf(item.value("title")); !t.isEmpty()) {
      if (t.size() > kMaxRawReleaseTitleChars) continue;
      record.Title = NormaliseReleaseTitle(t);
      if (record.Title.size() > kMaxReleaseTitleChars) continue;
    }
    if (const QString thumb = TextOf(item.value("thumb")); !thumb.isEmpty() && thumb.size() <= kMaxCoverAddressChars) {
      // Resolution can lengthen a relative address, so its length is checked again afterwards.
      record.ImgURL = pageUrl.resolved(QUrl(thumb)).toString();
      if (record.ImgURL.size() > kMaxCoverAddressChars) record.ImgURL.clear();
    }
    bool ok = false;
    const int year = TextOf(item.value("year")).toInt(&ok);
    // Years outside 1900 to the current year stay empty and so never reach EarliestYear.
    if (ok && year >= 1900 && year <= currentYear) record.RelYear = QString::number(year);
    page.records.append(record);
  }
  // A missing key anywhere along pagination.urls.next gives an empty string, which means there is
  // no next page.
  const QString next = root.value("pagination").toObject().value("urls").toObject().value("next").toString();
  if (!txt::IsBlank(next)) page.next = pageUrl.resolved(QUrl(txt::Trim(next)));
  return page;
}

// Spellings are trimmed and compared exactly, so "ABBA" and "Abba" count separately. index_ maps a
// spelling to its position in entries_, which keeps the order of first appearance.
void CandidateCounter::CountCandidate(const QString& candidate) {
  const QString text = txt::Trim(candidate);
  if (text.isEmpty()) return;
  const auto it = index_.constFind(text);
  if (it != index_.constEnd()) {
    ++entries_[it.value()].count;
    return;
  }
  index_.insert(text, static_cast<int>(entries_.size()));
  entries_.append({text, 1});
}

QString CandidateCounter::Choose(const QString& current) const {
  if (entries_.isEmpty()) return {};
  QList<Entry> sorted = entries_;
  // By count, then alphabetically (ignoring case): the last entry is the choice.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    if (a.count != b.count) return a.count < b.count;
    const int c = a.text.compare(b.text, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.text < b.text;
  });
  // Only for exactly two equally used spellings: the first one is kept if it matches current (case
  // ignored), otherwise the second. With three or more tied, the last in order wins.
  if (sorted.size() == 2 && sorted[0].count == sorted[1].count)
    return sorted[0].text.compare(current, Qt::CaseInsensitive) == 0 ? sorted[0].text : sorted[1].text;
  return sorted.last().text;
}

QString RewriteCoverAddress(const QString& address) {
  QString a = address;
  // Only the first "-90-" and the first "-150-" each become "-": "a-90-b.jpg" becomes "a-b.jpg".
  if (const qsizetype i = a.indexOf(QLatin1String("-90-")); i >= 0) a.replace(i, 4, QLatin1String("-"));
  if (const qsizetype i = a.indexOf(QLatin1String("-150-")); i >= 0) a.replace(i, 5, QLatin1String("-"));
  return a;
}

bool IsCoverImageURL(const QString& address) {
  const QString lower = address.toLower();
  // The scheme and the extension may appear anywhere in the address, case ignored.
  return (lower.contains(QLatin1String("http://")) || lower.contains(QLatin1String("https://"))) &&
         HasCoverExtension(lower);
}

SongLookupContext SongLookupContext::From(const Services& services, int timeoutMs, std::function<bool()> cancelled) {
  SongLookupContext c;
  c.service = services.SongService;
  c.token = services.SongServiceToken;
  c.timeoutMs = timeoutMs;
  c.cancelled = std::move(cancelled);
  return c;
}

SongLookup::SongLookup(SongLookupContext context) : context_(std::move(context)) {}

QUrl SongLookup::SearchAddress(const QString& artist, const QString& title) const {
  // Blanks become "+" (runs of them one "+"); everything else a query must not
  // hold raw ("&", "#", "+", letters beyond ASCII) is percent-encoded.
  auto encode = [](const QString& value) {
    // Blanks are excluded from percent-encoding and then turned into "+": "Rock  & Roll" becomes
    // "Rock+%26+Roll".
    QByteArray e = QUrl::toPercentEncoding(CollapseBlanks(txt::Trim(value)), " ");
    e.replace(' ', '+');
    return e;
  };
  const QByteArray query = "artist=" + encode(artist) + "&title=" + encode(title) + "&per_page=100";
  // fromEncoded keeps the query exactly as built, so the "+" and "%" sequences are not encoded a
  // second time.
  return QUrl::fromEncoded(JoinUrl(context_.service, QStringLiteral("database/search")).toUtf8() + '?' + query);
}

// Returns false only when cancelled. It sleeps at most 20 ms at a time and processes events in
// between, so a cancel is noticed quickly.
bool SongLookup::WaitUntil(qint64 steadyMs) {
  for (;;) {
    if (context_.cancelled && context_.cancelled()) return false;
    const qint64 left = steadyMs - SteadyMs();
    if (left <= 0) return true;
    QCoreApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(qMin<qint64>(20, left)));
  }
}

ResultOr<QByteArray> SongLookup::Fetch(const QUrl& url) {
  const Result cancelled = Result::Fail(ErrorKind::Cancelled, QStringLiteral("Cancelled"));
  const AllowedHost serviceHost = HostOf(context_.service);
  web::FetchOptions options;
  options.userAgent = kSongServiceIdentification;
  // The header is added only when a token is set.
  if (!context_.token.isEmpty()) options.headers.append({"Authorization", "Discogs token=" + context_.token.toUtf8()});
  options.timeoutMs = context_.timeoutMs;
  options.maxBytes = web::kMaxPageBytes;
  // The token goes to the song service only.
  options.allowRedirect = [serviceHost](const QUrl& target) { return IsHostAllowed(target, serviceHost); };
  options.cancelled = context_.cancelled;

  for (int attempt = 0;; ++attempt) {
    // The first request of a run does not wait; every later one waits until spacingMs after the
    // previous answer.
    if (lastRequestMs_ >= 0 && !WaitUntil(lastRequestMs_ + context_.spacingMs)) return cancelled;
    const web::FetchResult r = client_.Get(url, options);
    // The spacing counts from the end of an answer, so a slow answer does not shorten it.
    lastRequestMs_ = SteadyMs();
    switch (r.outcome) {
      case web::FetchResult::Outcome::Ok:
        return r.body;
      case web::FetchResult::Outcome::Cancelled:
        return cancelled;
      case web::FetchResult::Outcome::Refused:
        return Result::Fail(ErrorKind::Refused,
                            FetchError(QStringLiteral("%1 redirects to %2, which is not the song service")
                                           .arg(url.toDisplayString(), r.finalUrl.toDisplayString())));
      case web::FetchResult::Outcome::Failed:
        break;
    }
    // Only a 429 on the first attempt is retried. Any other failure, or a second 429, ends the
    // fetch as a network error.
    if (r.status != 429 || attempt > 0) return Result::Fail(ErrorKind::Network, FetchError(r.error));
    // Too many requests: wait as long as the service asks, then once more.
    qint64 wait = RetryAfterMs(r.Header("Retry-After"));
    // Without a readable Retry-After, retryWaitMs applies. "Retry-After: 900" asks for 900000 ms,
    // which maxRetryWaitMs cuts to 600000.
    if (wait < 0) wait = context_.retryWaitMs;
    wait = qMin<qint64>(wait, context_.maxRetryWaitMs);
    if (!WaitUntil(SteadyMs() + wait)) return cancelled;
  }
}

ResultOr<SongMatch> SongLookup::LookUpSong(const QString& name) {
  // Split "Artist - Title (tail)"; the tail is left out of the search and put back at the end.
  const qsizetype dash = name.indexOf(kDash);
  const QString artist = dash < 0 ? QString() : txt::Trim(name.left(dash));
  QString title = txt::Trim(dash < 0 ? name : name.mid(dash + kDash.size()));
  QString tail;
  const qsizetype open = title.indexOf(QLatin1Char('('));
  // "abba - waterloo (live)" gives artist "abba", title "waterloo" and tail "(live)". Only the
  // first bracket pair is taken, and only if it closes.
  if (open >= 0 && title.indexOf(QLatin1Char(')'), open) > open) {
    const qsizetype close = title.indexOf(QLatin1Char(')'), open);
    tail = txt::Trim(title.mid(open, close - open + 1));
    title = txt::Trim(title.left(open));
  }
  // The search names the main artist only.
  QString searchArtist = artist;
  // "A feat. B" is searched as "A"; the same goes for "vs.", case ignored.
  for (const QString& mark : {QStringLiteral("feat."), QStringLiteral("vs.")}) {
    const qsizetype at = searchArtist.indexOf(mark, 0, Qt::CaseInsensitive);
    if (at >= 0) searchArtist = txt::Trim(searchArtist.left(at));
  }
  searchArtist = txt::Trim(searchArtist.replace(QLatin1Char('&'), QLatin1String("and")));

  const int currentYear = QDate::currentDate().year();
  SongMatch match;
  QList<TTrackInfo> records;
  QUrl address = SearchAddress(searchArtist, title);
  QSet<QUrl> seen;
  // seen stops a chain of pages that links back to an earlier page, and kMaxPages stops an endless
  // one.
  for (int page = 0; !address.isEmpty(); ++page) {
    seen.insert(address);
    const ResultOr<QByteArray> answer = Fetch(address);
    ResultOr<SearchPage> parsed =
        answer ? ParseSearchResults(title, *answer, address, currentYear) : ResultOr<SearchPage>(answer.error());
    if (!parsed) {
      // Without the first page there is nothing to go on; a later one only makes the list shorter.
      if (page == 0 || parsed.kind() == ErrorKind::Cancelled) return parsed.error();
      match.incomplete = parsed.message();
      break;
    }
    records += parsed->records;
    QUrl next = parsed->next;
    if (next.isEmpty() || seen.contains(next)) break;
    if (!IsHostAllowed(next, HostOf(context_.service))) {
      match.incomplete = FetchError(
          QStringLiteral("the next page of the answer (%1) is not on the song service").arg(next.toDisplayString()));
      break;
    }
    // The service's own page links may name plain http; the token travels as the setting says.
    next.setScheme(QUrl(context_.service).scheme());
    // Pages beyond kMaxPages are dropped without setting incomplete.
    if (page + 1 >= kMaxPages) break;
    address = next;
  }

  CandidateCounter artists, titles;
  for (const TTrackInfo& r : records) {
    const qsizetype d = r.Title.indexOf(kDash);
    if (d < 0) continue;
    artists.CountCandidate(r.Title.left(d));
    titles.CountCandidate(r.Title.mid(d + kDash.size()));
  }
  // Of two equally used spellings the current one stays: the name's own, or the searched form.
  QString chosen = artists.Choose(artist);
  // The second Choose runs only when the first did not keep the name's own artist, so a tie
  // between two spellings that includes the searched form settles on that form.
  if (chosen.compare(artist, Qt::CaseInsensitive) != 0) chosen = artists.Choose(searchArtist);
  // If no release had " - " in its title, the name's own artist and title are kept.
  match.artist = artists.size() > 0 ? chosen : artist;
  match.title = titles.size() > 0 ? titles.Choose(title) : title;
  match.releases = static_cast<int>(records.size());
  match.year = EarliestYear(records);
  match.imageURL = RewriteCoverAddress(ChooseCover(records, match.artist, match.title));

  const QString fullTitle = tail.isEmpty() ? match.title : CollapseBlanks(txt::Trim(match.title + ' ' + tail));
  // A name without " - " gets an artist only if some release supplied one.
  match.name = (dash < 0 && match.artist.isEmpty()) ? fullTitle : match.artist + kDash + fullTitle;
  return match;
}

Result RememberLookUp(YearCache& cache, const QString& lookedUpName, const SongMatch& match, CacheFields fields) {
  // The looked-up name and the matched name are both stored when their keys differ; when they are
  // equal, only one key is stored.
  QStringList keys{CacheKey(txt::Trim(lookedUpName))};
  const QString found = CacheKey(match.name);
  if (found != keys.first()) keys.append(found);
  // A key the cache refuses (a name too long to be kept) does not keep the
  // other one out.
  Result refused = Result::Ok();
  for (const QString& key : keys) {
    Result r = cache.UpdateEntry(key, match.year, match.imageURL, fields);
    // Only the first refusal is kept, and the loop still goes on to try the other key.
    if (!r && refused.ok()) refused = std::move(r);
  }
  // The cache is saved even after a refusal; a failed save is reported in place of the refusal.
  if (Result saved = cache.Save(); !saved) return saved;
  return refused;
}

}  // namespace songs
