#pragma once
// Naming the ripped tracks of a disc after the titler's titles: the choice of
// source layout, the checks before renaming, the renaming itself in four
// layouts and the numbered folders for a rip. Also the ripping program's
// configuration store.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/fileops.h"

// The four source layouts of the rename step.
enum TrackLayout {
  tlNone = -1,
  tlDvdChapters = 0,  // VTS_##_CHAPTER_##_1.VOB in the location
  tlDvdFolders = 1,   // n/VTS_01_1.VOB (or n/VIDEO_TS/VTS_01_1.VOB)
  tlDvdVideoTs = 2,   // VIDEO_TS/VTS_##_1.VOB
  tlCd = 3,           // *##.* in the location
};

// The layout the location's contents suggest; nothing for an empty location text.
std::optional<int> TrySetSelection(const QString& location);

struct DuplicateTitles {
  bool found = false;
  int count = 0;     // pairs
  QString listText;  // CR + title per pair
};
DuplicateTitles FindDuplicateTitles(const QStringList& lines);
QString DuplicateTitlesMessage(const DuplicateTitles& d);

// One numbered sub-folder per non-blank line (the 1-based line number).
// Returns the message to show, empty on success.
QString CreateDvdFolders(const QString& location, const QStringList& sourceLines);

enum class RenameFocus { None, Location, Source };

struct RenameOutcome {
  QString message;  // a check that stopped the run (shown as is)
  RenameFocus focus = RenameFocus::None;
  bool noTitles = false;   // Source holds no title (the titler's own warning)
  bool ran = false;        // the renaming itself ran
  QStringList actions;     // "old -> new" per rename (and "trash path" per tidied file)
  QStringList notRenamed;  // files left with their old names
  QString report;          // the not-renamed report, empty when every file was renamed
  // The tidy-up moves the other files of the rip's folders to the desktop
  // trash, never deletes them: a user's own file there can be restored.
  QStringList trashed;     // moved to the trash (dry run: would be)
  QStringList notTrashed;  // could not be moved to the trash, left in place
  QString tidyReport;      // what the tidy-up moved or left; empty when it touched nothing or in a dry run
};

// The whole "Rename Files" action. dryRun checks and plans without touching a file.
RenameOutcome RenameTracks(int layout, const QString& location, const QStringList& sourceLines, bool dryRun = false);
// The report text for the files that could not be renamed (empty list: empty text).
QString NotRenamedReport(const QStringList& paths);
// The text naming the files the tidy-up moved to the trash or had to leave.
QString TidyReport(const QStringList& trashed, const QStringList& notTrashed);

// The ripping program's configuration: the registry key of its own on
// Windows, an INI section in registry.ini in the home folder elsewhere.
class DvdDecrypterStore {
 public:
  explicit DvdDecrypterStore(const QString& iniPath) : path_(iniPath) {}
  static QString KeyName() { return QStringLiteral("Software\\DVD Decrypter"); }

  bool KeyExists() const;
  std::optional<QString> ReadString(const QString& name) const;
  // Writes every value of the chosen mode at once.
  struct Options {
    bool splitIntoChapters = false;
    bool convertPcmToWav = false;
    bool setDestination = false;
    QString location;
  };
  Result WriteConfiguration(const Options& o);

 private:
  QString path_;
};

// "Update Configuration": writes the values unless the program is missing or
// open, and gives the message to show.
QString UpdateDvdDecrypterConfiguration(DvdDecrypterStore& store, const DvdDecrypterStore::Options& o, bool windowOpen);
// "Run DVD Decrypter": the executable to start, or the message when it is missing.
struct RunTarget {
  QString executable;
  QString message;
};
RunTarget FindDvdDecrypter(const DvdDecrypterStore& store);
