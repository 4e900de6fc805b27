#pragma once
// The media player's database: Mede8er.db at the top of a movie collection,
// one row per XML detail file found in the folders below it.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Prompts;

namespace movies {

inline constexpr const char* kMede8erFileName = "Mede8er.db";
inline constexpr const char* kMede8erFailed = "An error occured and the Mede8er.db file could not be created.";
inline constexpr const char* kMede8erResultsCaption = "Mede8er.db create results";

// Every folder below top (not top itself), breadth first, with a trailing separator.
// Hidden folders and links to folders are not entered. Stops early when keepGoing says no.
QStringList ListSubFolders(const QString& top, const std::function<bool()>& keepGoing = {});

struct MovieXmlData {
  QString genre;  // up to three genres joined by "/"
  QString year;
  QString rating;  // "1" to "5" or empty
  bool hasData() const { return !genre.isEmpty() || !year.isEmpty() || !rating.isEmpty(); }
};
MovieXmlData ParseMovieXml(const QString& path);
// Ten-fold rating text ("75", "7.5", "7,5") as stars "1" to "5"; empty below 0.
QString RatingStars(const QString& rating);
// Seconds since 1970 of the file time, shifted by daylight saving when it applies.
qint64 Mede8erTimestamp(const QDateTime& lastWrite);
// MD5 of the folder value's UTF-8 bytes, 32 lower-case hex digits.
QString FolderHash(const QString& folder);

struct Mede8erResult {
  bool ok = false;
  QString dbPath;
  int entries = 0;       // every XML file found, those with warnings included
  QStringList warnings;  // "• <entry> - .xml file is empty or it does not contain any valid data."
  QString error;         // the cause when !ok
};
// Builds the table MovieData anew, in one transaction: a failure keeps the old table,
// and other tables of the file are left alone.
Mede8erResult CreateMede8erDatabase(const QString& topFolder, const std::function<bool()>& keepGoing = {});

// The message shown at the end: the success text, or the warnings report.
QString Mede8erReport(const Mede8erResult& result);

// What the "Create MEDE8ER database" button needs of the program.
struct Mede8erAction {
  Prompts& prompts;
  QString lastBrowseDir;                               // where the folder dialog starts when it exists
  QString homeDir;                                     // otherwise here
  bool& fileBrowseRunning;                             // set during the run; clearing it stops the folder search
  std::function<void(const QString&)> rememberFolder;  // stores LastBrowseDir (with a trailing separator)
};
// The button's whole action: choose the folder, build the database, show the result
// (the warnings report offers to copy itself). Returns the result; nothing when cancelled.
std::optional<Mede8erResult> RunCreateMede8erDatabase(const Mede8erAction& action);

}  // namespace movies
