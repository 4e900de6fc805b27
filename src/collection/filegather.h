#pragma once
// Gathering the collection file list: the breadth-first folder walk, the
// file-type masks and the entry formats of the display options.

#include <QString>
#include <QStringList>
#include <functional>

namespace collection {

// Display forms of an entry. NoFolders is the three-state "hide paths" box:
// 0 full paths, 1 file names only, 2 folders only.
enum NoFoldersState { nfFullPaths = 0, nfNamesOnly = 1, nfPathsOnly = 2 };

struct DisplayOptions {
  int noFolders = nfFullPaths;
  bool hideExt = false;
  bool swap = false;
};

// folder ends with the path separator.
QString FormatListEntry(const QString& folder, const QString& name, bool swap, bool showExt, bool showPath,
                        bool pathsOnly);
QString FormatListEntry(const QString& folder, const QString& name, const DisplayOptions& opt);

// Wildcard match of a file name against a mask such as "*.mp3": "*" any run,
// "?" one character, letter case ignored. "*.*" matches every name.
bool MatchesMask(const QString& name, const QString& mask);

// Splits a selector text such as "*.mp3,*.wav" into its items.
QStringList SplitTypes(const QString& text);

// The progress log the list box shows while a browse runs.
class BrowseLog {
 public:
  void AddLine(const QString& line) { lines_.append(line); }
  // Replaces the "Folders found:" line with the current count.
  void SetFoldersFound(qsizetype n);
  // Rewrites the last "Files found:" line with the current count.
  void SetFilesFound(qsizetype n);
  const QStringList& lines() const { return lines_; }
  QString Text() const { return lines_.join(u'\n'); }

 private:
  QStringList lines_;
};

struct BrowseRequest {
  QString root;       // folder to search
  QStringList types;  // checked masks in selector order
  bool recursive = true;
  DisplayOptions display;
};

struct BrowseResult {
  QStringList entries;
  BrowseLog log;
  bool cancelled = false;
};

// Called whenever the progress line changes; the window shows the log and
// processes pending events there so that a cancel click is seen.
using BrowseProgress = std::function<void(const BrowseLog&)>;

// Runs the whole walk. running is the cancel flag: the walk stops as soon as
// it reads false and returns what it found so far.
BrowseResult RunBrowse(const BrowseRequest& req, const bool& running, const BrowseProgress& progress = {});

// Folder list alone: root first, then every sub-folder breadth-first (each
// with a trailing separator). Unreadable folders are passed over.
QStringList ListFolders(const QString& root, bool recursive, const bool& running);

}  // namespace collection
