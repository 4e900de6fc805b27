#pragma once
// Online look-up of a song in the song database service ([Services]
// SongService): the spelling most releases use for the artist and the title,
// the earliest release year and a cover address.
//
//   songs::SongLookup lookup(songs::SongLookupContext::From(app.services, app.web.timeoutMs, stop));
//   ResultOr<songs::SongMatch> m = lookup.LookUpSong("abba - waterloo (live)");
//   if (!m) log.WriteError(m.message());          // the service could not be asked
//   else name = m->name;                          // "ABBA - Waterloo (live)"
//
// One SongLookup serves a whole run: it keeps the requests at least a second
// apart, and an answer of 429 (too many requests) waits as the service asks
// (60 s when it does not say) and tries once more. Nothing is shown here.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

#include "core/result.h"
#include "songs/yearcache.h"
#include "web/httpclient.h"
#include "web/services.h"

namespace songs {

// What a release of the answer may give: a title (as normalised) no longer
// than a file name, a thumbnail address no longer than the cache keeps. A
// release with a longer title is left out, a longer address is dropped; texts
// are never cut. A raw title far beyond the limit is not even normalised.
inline constexpr int kMaxReleaseTitleChars = kMaxYearDataKeyChars;
inline constexpr int kMaxRawReleaseTitleChars = 4 * kMaxReleaseTitleChars;
inline constexpr int kMaxCoverAddressChars = kMaxYearDataAddressChars;

// One release of the service's answer.
struct TTrackInfo {
  QString ImgURL;   // the release's thumbnail address
  QString Title;    // "Artist - Title", normalised
  QString RelYear;  // four digits from 1900 to this year, or empty
};

// The parts of the look-up, exposed for the tests and the command line.

// "ft ", "feat ", "featuring ", "VS " ... as whole words become "feat. " and
// "vs. "; the service's numbering of artists ("Artist (2)") goes; ".." becomes
// ".", "*" is removed, blanks are single; a title is cut before its first "(";
// "Beatles, The - Help" becomes "The Beatles - Help".
QString NormaliseReleaseTitle(const QString& title);
// Removes " (2)" ... " (99)" from the artist part of "Artist - Title".
QString StripArtistNumbering(const QString& text);
// Drops control characters (codes below 32 and 127 to 160) that an escape in
// the answer may have produced.
QString UnescapeUnicode(const QString& text);

struct SearchPage {
  QList<TTrackInfo> records;  // the items that mention the title
  QUrl next;                  // the next page, empty on the last one
};
// Reads one answer of the service (JSON). Items that do not mention title
// (ignoring case) are skipped; relative thumbnail addresses are resolved
// against pageUrl. Fails when the answer is not the service's JSON.
ResultOr<SearchPage> ParseSearchResults(const QString& title, const QByteArray& answer, const QUrl& pageUrl,
                                        int currentYear);

// Counts the spellings of one part (artist or title) over the releases.
class CandidateCounter {
 public:
  void CountCandidate(const QString& candidate);
  // The spelling to use: the most frequent one; of two equally frequent ones
  // the one that is already current. Empty when nothing was counted.
  QString Choose(const QString& current) const;
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    QString text;
    int count = 0;
  };
  QList<Entry> entries_;
  QHash<QString, int> index_;  // text -> its entry
};

// The service's thumbnail size codes replaced, so the address names a larger picture.
QString RewriteCoverAddress(const QString& address);
// An address a cover is downloaded from: http or https, naming a ".jpg" or ".jpeg".
bool IsCoverImageURL(const QString& address);

// What the look-up found.
struct SongMatch {
  QString name;      // artist + " - " + title in the service's spelling, the bracketed tail put back
  QString artist;    // the chosen spelling (the name's own when no release named one)
  QString title;     // without the bracketed tail
  QString year;      // the earliest release year, or empty
  QString imageURL;  // the cover address, or empty
  int releases = 0;  // matching releases over all pages
  // A later page could not be read: what the earlier pages gave is used, and
  // this says why the rest is missing (a line for the batch log).
  QString incomplete;
};

struct SongLookupContext {
  QString service;  // base address with scheme, e.g. "https://api.discogs.com/"
  QString token;    // personal access token, may be empty
  int timeoutMs = web::kDefaultTimeoutMs;
  // Polled while waiting; true stops the look-up (the user cancelled the run,
  // or the program is closing).
  std::function<bool()> cancelled;
  int spacingMs = 1000;             // between two requests of one SongLookup
  int retryWaitMs = 60000;          // after a 429 that does not say how long to wait
  int maxRetryWaitMs = 10 * 60000;  // a longer wait asked for is cut to this

  static SongLookupContext From(const Services& services, int timeoutMs, std::function<bool()> cancelled);
};

class SongLookup {
 public:
  explicit SongLookup(SongLookupContext context);

  // Looks up "Artist - Title" (a name without " - " is searched as a title).
  // Fails when the service could not be asked or its first answer is not
  // usable; the message is the batch log's text. Cancelling fails with
  // ErrorKind::Cancelled.
  ResultOr<SongMatch> LookUpSong(const QString& name);

  // The search address of an artist and title.
  QUrl SearchAddress(const QString& artist, const QString& title) const;
  // Forget the last request's time (a new run starts).
  void ResetSpacing() { lastRequestMs_ = -1; }

 private:
  ResultOr<QByteArray> Fetch(const QUrl& url);
  bool WaitUntil(qint64 steadyMs);

  SongLookupContext context_;
  web::HttpClient client_;
  qint64 lastRequestMs_ = -1;
};

// Remembers a look-up in the cache, as the clean-up run does when it searches
// for the year or the cover address: under the key of the name that was looked
// up and, when the service spells it otherwise, under the new spelling too.
Result RememberLookUp(YearCache& cache, const QString& lookedUpName, const SongMatch& match, CacheFields fields);

}  // namespace songs
