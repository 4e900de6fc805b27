#pragma once
// The two file forms of a movie's details: the local detail file (an INI text
// in the program's MovieDetail folder, with the poster and background JPEGs
// beside it) and the XML detail file the media player reads beside the movie.
// Also the files that belong to a movie and the start-up tidy-up.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/fileops.h"
#include "movies/moviedetail.h"
#include "movies/moviesearch.h"

namespace movies {

inline constexpr const char* kDetailSection = "MovieInfo";

// The name the local files of a result get: the result text cut before its bracketed year,
// without illegal characters, and without anything from its last "." ("Mr. Smith" -> "Mr").
QString DetailStem(const QString& resultText);

// Writes the record key by key (earlier keys not written again stay); one atomic write.
// A path that is just ".txt" writes nothing. Blank cast lines are skipped; line breaks in
// the plot become blanks so the file keeps one value per line.
[[nodiscard]] Result WriteDetailFile(const QString& path, const MovieDetail& detail);
// The record of a detail file (empty for a missing, damaged or oversized file). A cast
// count beyond the file's keys reads no more lines than the file has keys.
MovieDetail ReadDetailFile(const QString& path);
// The one result a read detail file offers: "Title (Year)" with the identifier, when all
// three are there; otherwise an empty list.
MovieResults ResultsForDetail(const MovieDetail& detail);

// Every character of the punctuation and Windows-1252 ranges as "&#x..;" (lower-case hex).
QString EscapeXmlText(const QString& text);
// "7.5/10" -> "75"; 0 or unreadable -> "".
QString XmlRatingNumber(const QString& rating);
// The genre elements of a genre text: pieces between commas, none for a text under four characters.
QStringList XmlGenres(const QString& genre);
// The actor of a cast line: the text before " as ", or the whole line.
QString CastActorName(const QString& line);
// The XML detail file's bytes (UTF-8, CR LF, no byte-order mark).
QByteArray BuildMovieInfoXml(const MovieDetail& detail);
[[nodiscard]] Result WriteMovieInfoXml(const QString& path, const MovieDetail& detail);

// Where the XML file goes and its name.
struct XmlOptions {
  bool save = false;                // "Save an .xml movie info file along with the About Image"
  bool useMovieName = false;        // "Use movie's filename for the About Image filename"
  bool includeReleaseYear = false;  // "Append Release Year to filenames"
};
// The XML file's path for an output folder (a disc folder's parent for VIDEO_TS / BDMV).
QString MovieInfoXmlPath(const QString& outputFolder, const QString& resultText, const XmlOptions& options);

// The local detail files (and the XML file when asked for and an output folder is given).
// The first failure ends the save and is returned.
[[nodiscard]] Result SaveMovieDetail(const QString& detailDir, const QString& resultText, const MovieDetail& detail,
                                     const QString& outputFolder, const XmlOptions& xml);

// Existing files that belong to the movie: its pictures and XML file beside it, its local
// detail picture and file, and every other file named like the movie. A path may come twice.
void CollectAssociatedFiles(const QString& moviePath, const QString& detailDir, QStringList& list);

struct TidyResult {
  int renamed = 0;
  int removed = 0;  // a newer file of the same name was already there: moved to the trash
  QStringList errors;
};
// Detail files and pictures named with a bracketed year lose the year ("Movie (2004).txt"
// -> "Movie.txt", "Movie (2004)_BG.jpg" -> "Movie_BG.jpg").
TidyResult TidyDetailFolder(const QString& detailDir);

}  // namespace movies
