#pragma once
// The song-title grid and its clean-up run: one row per file of the file
// list, the clean name proposed for each file (the title clean-up operations
// plus the optional online look-up), the simulation that only proposes, and
// the run that renames the files together with their cover images.

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/batchlog.h"
#include "core/listjob.h"
#include "core/result.h"
#include "settings/settings.h"
#include "titles/cleanup.h"
#include "titles/titler.h"

// The clean-up options are the "SongTitleCleanUp" settings section.
using SongCleanupOptions = SongTitleSettings;

enum SongColumn {
  scExists = 0,
  scImage = 1,
  scImgURL = 2,
  scFolder = 3,
  scBefore = 4,
  scAfter = 5,
  scChanged = 6,
  scYear = 7,
  scColumnCount = 8,
};

inline constexpr const char* kSongYes = "  Yes";
inline constexpr const char* kSongNo = "  No";
inline constexpr const char* kSongChangedMark = "  \u2022";

inline constexpr const char* kSongEmptyListMessage =
    "Empty list - please browse or open a list of files by using the functionality in the \"Browse - Step 1\" tab "
    "above.";
inline constexpr const char* kSongNoConnection = "There seems to be a problem with the internet connection.";
// The single-row simulation says it without the full stop.
inline constexpr const char* kSongNoConnectionRow = "There seems to be a problem with the internet connection";
inline constexpr const char* kSongStartQuestion = "Are you sure you want to start the Song Title Clean-up process?";
inline constexpr const char* kSongStartCaption = "Start Clean-up?";

// One row of the grid.
struct SongTitleRow {
  bool exists = false;    // the file is there
  bool hasCover = false;  // the ".jpg" beside it is there
  QString imageURL;       // cover address, from the cache or a look-up
  QString folder;         // with a trailing separator
  QString before;         // the file name with its extension
  QString after;          // the proposed name, empty until computed
  QString year;           // four digits or empty

  QString Path() const { return folder + before; }
  // The cover image of the track: its path with the extension ".jpg".
  QString CoverPath() const;
  // A proposal that differs from the current name.
  bool Changed() const { return !after.isEmpty() && after != before; }
  // The text the grid shows in a column.
  QString Cell(int column) const;
};

// The header texts of columns 0 to 7.
QStringList SongTitleHeaders();
// The hints of the header cells, by column.
QString SongHeaderHint(int column);
// The hint of a data cell.
QString SongCellHint(const SongTitleRow& row, int column);

// The year and cover address remembered for a song (its file name without
// extension); both empty when nothing is remembered.
using CachedSongInfo = std::function<void(const QString& name, QString& year, QString& imageURL)>;

// One row per non-blank line of the file list, in order: whether the file and
// its cover exist, the remembered year and address, folder and name.
QList<SongTitleRow> BuildSongTitleGrid(const QStringList& fileLines, const CachedSongInfo& cached = {});

// What the clean-up needs of the online services. Either may be empty (the
// command line without a connection, tests of the offline options).
struct SongOnline {
  // Replaces artist and title of name by the service's spelling and sets the
  // cover address and the year found.
  std::function<void(QString& name, QString& imageURL, QString& year)> lookUp;
  // Fetches the cover at address into jpgPath (only JPEG data is written);
  // a failure's message is the text of its log line.
  std::function<Result(const QString& address, const QString& jpgPath)> downloadCover;
};

// Any of "Verify Artist and Title spelling", "Search for the Release Year",
// "Search for the Cover Image URL" and "Download Cover Images".
bool UsesOnlineOptions(const SongCleanupOptions& o);
// Whether a clean-up of a song with this year asks the service.
bool NeedsLookUp(const SongCleanupOptions& o, const QString& year);

// "Band - Song feat. Guest" -> "Band feat. Guest - Song".
QString MoveFeaturedArtist(const QString& name);

// The clean name for folder + fileName, with its extension. imageURL is
// replaced by what a look-up found (empty without one); year is read and
// updated by the look-up. With "Download Cover Images" a cover found for a
// track that has none is fetched at once (its failures are left to the run).
QString CleanUpSongFileName(const QString& folder, const QString& fileName, QString& imageURL, QString& year,
                            const SongCleanupOptions& options, const PreparedRules& rules, const SongOnline& online);

// The characters of after that differ from before, for drawing: the names
// compared as the titler marks its changes, the extensions from their dot.
QList<HighlightRange> SongNameChanges(const QString& before, const QString& after);

// Online calls of one run are spaced at least a second apart.
class OnlineCallSpacing {
 public:
  static constexpr int kSpacingMs = 1000;
  void Reset() { last_.invalidate(); }
  // Waits (pumping events in 20 ms steps) until a second has passed since
  // the last call; returns early when keepWaiting says no.
  void WaitTurn(const std::function<void()>& pump, const std::function<bool()>& keepWaiting = {});
  void Mark() { last_.start(); }

 private:
  QElapsedTimer last_;
};

// A file was renamed: the file list names the new path.
using SongRenamed = std::function<void(const QString& oldPath, const QString& newPath)>;

struct SongRunContext {
  const SongCleanupOptions& options;
  const PreparedRules& rules;
  SongOnline online;
  BatchLog& log;
  // starting(row, count) before each row, running, pump while waiting
  // between online calls, changed(row) after a row's values changed.
  JobHooks hooks;
  SongRenamed renamed;
  OnlineCallSpacing spacing;
};

// The batch run over every row. A simulation only fills the proposals (and,
// with the online options, years, addresses and downloaded covers); a real
// run renames each file to its proposal, computing the proposals that are
// not there yet. Returns false when the run was cancelled.
bool RunSongTitleCleanup(QList<SongTitleRow>& rows, bool simulate, SongRunContext& ctx);
// After a simulation: renames every row that holds a proposal, as it stands.
bool RunSongTitleRenames(QList<SongTitleRow>& rows, SongRunContext& ctx);
// The proposal, year and address of one row, as the simulation computes them.
void SimulateSongTitleRow(SongTitleRow& row, SongRunContext& ctx);

// Renames the row's file to its proposal and the cover with it; failures go
// to the log. Rows without a different proposal only lose the proposal.
void RenameSongTitleRow(SongTitleRow& row, SongRunContext& ctx);

// "Release Year" edits: a blank answer clears the year, a year from 1900 to
// this year is taken; anything else is ignored (nullopt).
std::optional<QString> AcceptReleaseYear(const QString& input);
