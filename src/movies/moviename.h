#pragma once
// From a movie's path to what the online search needs: the title identifier
// when one is found beside the movie (a tag in the file name or a link in its
// .nfo file), otherwise a search text of the title and its year. Also the
// small name helpers shared by the detail files and the batch runs. Nothing
// here writes; the file system is only asked whether files exist and read.

#include <QString>
#include <QStringList>

struct Services;

namespace movies {

// What the name helpers need of the program's settings.
struct MovieNameContext {
  // Host of the movie site in use (lower case, port kept, no leading "www."),
  // as SiteHostKey gives it: .nfo links count on this host and on the site's canonical one.
  QString siteHost;
  QStringList movieRules;           // the movie replacement rules, "find|replace"
  bool includeReleaseYear = false;  // "Append Release Year to filenames"
};

// The movie site address in use: the alternative-titles host when English titles are forced.
QString MovieSiteInUse(const Services& services, bool forceEnglish);
// "https://www.Example.com:8080/x" -> "example.com:8080".
QString SiteHostKey(const QString& siteAddress);

// A year is four digits whose value lies between 1901 and 2049.
bool IsYear(const QString& fourDigits);

// The identifier linked from an .nfo file: the digits after "/title/tt" of the first
// link (either scheme, with or without "www.") to the site in use or to the site's
// canonical host that carries digits; empty when there is none.
QString ReadImdbIdFromNfo(const QString& nfoPath, const QString& siteHost);
// The identifier for the movie at the path: from an "[ID IMDB nnnnnnn]" tag in the
// file name, else from the movie's .nfo file (disc folders: beside or inside the folder).
QString FindImdbIdForPath(const QString& path, const QString& siteHost);
// The search text for the movie at the path ("Title" or "Title Year"), or empty when the
// path names no movie (another file of a disc folder, a second part, a tagged release).
QString ExtractMovieName(const QString& path, const MovieNameContext& context);
// 1-based position of a bracketed year ("(2004)", "[2004]"), or with scanDigits of a plain
// four-digit year after the first character; -1 when there is none. A "(TV 2004)" tag counts
// as a year but reports the position of "(2004)", which is 0 when only the TV form is there.
int FindYearPosition(const QString& name, bool scanDigits);
// The name cut before its bracketed year when force is set or release years are not kept.
QString StripBracketYear(const QString& name, bool force, bool includeReleaseYear);
// The picture address under "poster" or "quad" in the movie's .nfo file, or empty.
QString ReadNfoImageUrl(const QString& moviePath, const QString& key);

// Reads a small text file (an .nfo); regular files only, at most maxBytes.
QString ReadSmallTextFile(const QString& path, qint64 maxBytes = 4 * 1024 * 1024);

}  // namespace movies
