#pragma once
// The state the main window holds and hands to every tab and command: home
// folder, settings, prompts, rule lists, the batch log, job flags and access
// to the Browse tab's file list. One instance per program run (or per test).

#include <QString>
#include <QStringList>
#include <functional>

#include "core/batchlog.h"
#include "core/homefolder.h"
#include "core/prompts.h"
#include "settings/settings.h"
#include "rules/rulestore.h"
#include "web/services.h"
#include "web/webstate.h"

// The Browse tab's list Memo3, the input of every batch tool. The main window
// connects it to the list widget; the command line and tests use a plain list.
class FileListAccess {
 public:
  virtual ~FileListAccess() = default;
  virtual QStringList Lines() const = 0;
  virtual void SetLines(const QStringList& lines) = 0;
  // Lines that are blank after trimming are ignored everywhere.
  QStringList NonBlankLines() const;
  int CountNonBlankLines() const;
  bool ListHasItems() const;
  // Replaces the first line equal to oldLine (after a rename or move).
  void ReplaceLine(const QString& oldLine, const QString& newLine);
  void RemoveLine(const QString& line);
};

class PlainFileList : public FileListAccess {
 public:
  QStringList Lines() const override { return lines_; }
  void SetLines(const QStringList& lines) override { lines_ = lines; }

 private:
  QStringList lines_;
};

// Running and stop flags of the long jobs; tab changes are refused while some are set.
struct JobFlags {
  bool CreateAboutImageRunning = false;
  bool CreateBulkAboutImageRunning = false;
  bool SongTitleCleanupRunning = false;
  bool DummyFileActionRunning = false;
  bool RecreateImagesLocalDataRunning = false;
  bool FileNameCleanupRunning = false;
  bool CreateFolderForEachMovieRunning = false;
  bool FileBrowseRunning = false;
  bool PhotoActionRunning = false;
  bool StopTagging = true;    // true = not running
  bool StopSearching = true;  // true = not running

  // Any of the flags that lock the top-level and collection tabs.
  bool LocksTabs() const;
  // The flags that lock the About-image pages.
  bool LocksAboutPages() const;
};

class AppState {
 public:
  AppState(const HomeFolder& home, Prompts& prompts);

  HomeFolder home;
  Settings settings;
  Prompts& prompts;

  QString AppVer;
  bool Debug = false;
  QString DebugDir;

  RuleLists rules;
  RuleCounts ruleCounts;
  BatchLog batchLog;
  JobFlags flags;

  // Web addresses ([Services] of the settings file, read at start) and the
  // connection lamp with the start-up check flags.
  Services services;
  WebState web;

  bool StartingUp = false;
  bool ShuttingDown = false;
  bool BrowseVisitedCovers = false;
  bool BrowseVisitedSongTitles = false;
  bool BrowseVisitedAbout = false;

  // The file list; points at the Browse tab's list in the window, at a plain
  // list otherwise.
  FileListAccess* fileList = &plainList_;

  // Stores one rule list in the settings file (and its count).
  Result SaveSettings(TExceptionList which) { return SaveRuleList(settings, which, rules, ruleCounts); }

  // Loads the rule lists from the settings file and gives empty lists their defaults.
  void LoadRuleLists();

 private:
  PlainFileList plainList_;
};

// The program version, major.minor.release.build.
QString GetAppVersion();
