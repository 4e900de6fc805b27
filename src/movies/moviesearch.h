#pragma once
// Finding a movie on the movie site: the search address, the character
// references the site's pages use, and the parsers that turn a search page or
// a title page into the result list offered to the user.

#include <QString>
#include <QStringList>

namespace movies {

inline constexpr const char* kSkipThisMovie = "SKIP THIS MOVIE";
inline constexpr const char* kCancelBulkAction = "CANCEL BULK ACTION";
inline constexpr const char* kNoMovieId = "0000000";
inline constexpr const char* kNoSearchText =
    "Error occured while trying to build the Movie Retrieval URL (No Track name supplied)";
inline constexpr const char* kSearchFailedPrefix = "Movie detail retrieval failed with message: ";

// The result list: display texts and identifiers index by index. Item 0 is "SKIP THIS
// MOVIE", during a bulk run item 1 is "CANCEL BULK ACTION"; real results follow.
struct MovieResults {
  QStringList texts;
  QStringList ids;
  int selected = -1;  // -1: nothing selected

  int size() const { return static_cast<int>(texts.size()); }
  bool isEmpty() const { return texts.isEmpty(); }
  // Index of the first real result, -1 when there is none.
  int FirstReal() const;
  void Add(const QString& text, const QString& id) {
    texts << text;
    ids << id;
  }
};

// Every reserved character percent-encoded ("%" first); other characters unchanged.
QString EncodeSearchText(const QString& text);
// site + "/find?s=all&q=" (text with a blank) or "/find?s=tt&q=" + the encoded, lower-cased
// text. A blank text gives an empty address (kNoSearchText says why).
QString BuildSearchUrl(const QString& site, const QString& text);
// site + "/title/tt" + the identifier padded to seven digits + "/".
QString TitlePageUrl(const QString& site, const QString& id);
// A typed identifier ("133093", "tt0133093") as seven digits, or empty when it is not a number.
QString NormaliseTypedId(const QString& typed);

// The character one reference ("&#x27;", "&#39;", "&apos;") stands for; empty for codes
// outside the printable Windows-1252 repertoire and for a text that is no reference.
QString DecodeHexCharRef(const QString& reference);
// Every character reference of the site's pages decoded once (hexadecimal, decimal and
// named); a numeric one outside the printable Windows-1252 repertoire is removed, and one
// that does not close with ";" is left as it stands.
QString DecodeHexCharRefs(const QString& text);

// The results of a search page (result table, single-title page, a title page the
// search was redirected to, or a page of /title/tt links). No result empties the list
// entirely, the fixed items too. A page fetched for an identifier (knownId) is read as
// that title's page, whether or not it names itself.
MovieResults ParseSearchResults(const QString& page, bool bulkRunning, const QString& knownId = {});
// The one movie of a title page, after "SKIP THIS MOVIE" (no cancel item). knownId is the
// identifier the page was fetched for; the page's canonical link wins when it has one.
MovieResults ParseTitlePageAsResult(const QString& page, const QString& knownId = {});

}  // namespace movies
