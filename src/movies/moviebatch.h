#pragma once
// The movie list of the Settings / Batch page and its five runs: create
// images online, re-create them from the local detail files, clean up file
// names, put each movie into a folder of its own, and make dummy movie files.
// Each run works row by row, writes its problems to the batch log and keeps
// the rows (and the file list) pointing at where the movies are afterwards.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/batchlog.h"
#include "core/filelist.h"
#include "core/listjob.h"
#include "movies/aboutsave.h"
#include "movies/movielookup.h"
#include "movies/moviesearch.h"
#include "rules/rulelists.h"

namespace movies {

inline constexpr const char* kYes = " Yes";
inline constexpr const char* kNo = "  No";
inline constexpr const char* kDummyMovieText = "Quillon - Dummy Movie File";

// One row of the movie list: five status cells and the movie's path.
struct MovieRow {
  QString about, folder, poster, detail, local;
  QString path;
};

bool IsYes(const QString& cell);

// What the status tests look at.
struct MovieStatusContext {
  QString detailDir;  // MovieDetail/
  QString aboutName;  // DefAboutFName
  QString folderName;
};

// The rows of the file list's non-blank lines.
std::vector<MovieRow> FillMovieRows(const QStringList& fileLines, const MovieStatusContext& context);
// Recomputes a row's status cells for path. keepLocal: path is where the outputs are
// looked for (a mirrored output folder) and the row keeps its movie path and Local cell.
void RefreshMovieRow(MovieRow& row, const QString& path, bool keepLocal, const MovieStatusContext& context);
// "/films/Movie/Movie.avi" -> "/Movie/Movie.avi"; a blank path unchanged.
QString ParentAndName(const QString& path);

enum class MovieRun { Create, Recreate, CleanNames, Folders, Dummies };

// The run's button captions, hints and confirmation.
struct MovieRunTexts {
  QString idle, idleHint, running, cancelling;
  QString confirm, confirmTitle;
  bool confirmDefaultYes = false;
  BatchJob job;
  bool logEndsWithDot = true;  // row errors end with "."
  bool copyUnchanged = false;  // the clipboard copy keeps bare carriage returns
};
MovieRunTexts RunTexts(MovieRun run);

// What every run needs.
struct MovieBatchContext {
  BatchLog& log;
  FileListAccess* fileList = nullptr;  // lines follow moved movies; may be null
  MovieStatusContext status;
  // starting(r, n) before row r (0-based) of n, running before each row,
  // changed(r) after row r changed (path or cells).
  JobHooks hooks;
};

// The options of the file-name clean-up.
struct CleanupOptions {
  bool replaceText = true;      // "Remove / Replace text"
  bool removeSpaces = true;     // "Remove Additional Spaces"
  bool titlecase = true;        // "Apply Titlecase"
  bool replaceMovieExc = true;  // "Replace Exceptions"
  QStringList movieRules;       // "find|replace", in list order
  QStringList titleCaseExceptions;
};
// A name after the clean-up's steps (rules, blanks, illegal characters, title case).
QString CleanMovieName(const QString& name, const CleanupOptions& options);
// The cleaned name of one movie (folder and extension kept).
QString CleanMovieFileName(const QString& path, const CleanupOptions& options);
// The folder holding a disc (with a trailing separator) when path is the disc's title
// file (VIDEO_TS/VTS_01_1.VOB or BDMV/index.bdmv, any case); empty otherwise.
QString DiscTitleFolder(const QString& path);
// The name rules applied ignoring case, each at whole words where its find text starts or
// ends with a letter or digit, trimmed after each rule.
QString ApplyMovieRulesIgnoringCase(const QString& base, const QStringList& rules);

// The folder a movie goes into with the folder-per-movie run ("The Movie (2004)" or
// "The Movie"), empty when its name cannot be read.
QString MovieFolderName(const QString& path, bool includeYear, const MovieNameContext& names);

// The runs. Each returns whether it ran to the end (not cancelled).
bool RunRecreateImages(std::vector<MovieRow>& rows, MovieBatchContext& c, const AboutDrawing& drawing,
                       const AboutOutputOptions& options);
bool RunCleanupFileNames(std::vector<MovieRow>& rows, MovieBatchContext& c, const CleanupOptions& options);
bool RunFolderPerMovie(std::vector<MovieRow>& rows, MovieBatchContext& c, bool includeYear,
                       const MovieNameContext& names);
// Points every row and file-list line at its dummy under outputFolder, then writes the
// dummies that are not there yet.
bool RunCreateDummies(std::vector<MovieRow>& rows, MovieBatchContext& c, const QString& outputFolder);

// The create-images run. choose is asked for every movie with results: the chosen index
// into the results, kChooseSkip for "SKIP THIS MOVIE" or kChooseCancel to end the run.
inline constexpr int kChooseSkip = -1;
inline constexpr int kChooseCancel = -2;
struct CreateImagesRun {
  MovieLookup lookup;  // bulkRunning set: the results offer "CANCEL BULK ACTION"
  MovieWork work;
  QString outputFolder;  // the mirrored folders' root with "CreateAboutImageFolders"; else empty
  std::function<int(const MovieResults& results, const QString& path)> choose;
  std::function<void(const QString& path, bool searching)> showing;  // the movie being worked on
};
bool RunCreateImages(std::vector<MovieRow>& rows, MovieBatchContext& c, CreateImagesRun& run);

// The first result, or skip: the choice of a run without a person.
int ChooseFirstResult(const MovieResults& results);

// A movie's local detail: the detail file and pictures in the detail folder named like the
// movie (or its name cut before the year). Nothing when the movie file does not exist.
std::optional<MovieDetail> LoadLocalDetail(const QString& moviePath, const QString& detailDir);

// The files a movie's local data is opened from: from the movie's folder (its detail file,
// folder image and About image beside it) or from the detail folder (detail file, poster,
// background). Empty names for files that are not there.
struct LocalMovieFiles {
  QString detail, poster, about, background;
};
LocalMovieFiles FindLocalMovieFiles(bool fromMovieFolder, const QString& moviePath, const QString& detailDir,
                                    const AboutOutputOptions& options);

}  // namespace movies
