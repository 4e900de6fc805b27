#pragma once
// The state the main window holds and hands to every tab and command: home
// folder, settings, prompts, rule lists, the batch log, job flags and access
// to the Browse tab's file list. One instance per program run (or per test).

#include <QString>
#include <QStringList>
#include <functional>

#include "core/batchlog.h"
#include "core/filelist.h"
#include "core/homefolder.h"
#include "core/prompts.h"
#include "rules/rulemanager.h"
#include "rules/rulestore.h"
#include "settings/settings.h"
#include "web/web.h"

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

  // The rule lists with what editing them needs.
  RuleBook EditableRules() { return {rules, ruleCounts, settings, prompts}; }

  // What the online calls need; the closing test reads ShuttingDown at each call.
  WebContext Web() {
    return {services, web, AppVer, [this] { return ShuttingDown; }};
  }

  // Stores one rule list in the settings file (and its count).
  Result SaveSettings(TExceptionList which) { return SaveRuleList(settings, which, rules, ruleCounts); }

  // Loads the rule lists from the settings file and gives empty lists their defaults.
  void LoadRuleLists();

 private:
  PlainFileList plainList_;
};

// The retrieval settings of the program (services, debug dumps, log, prompts, time-out).
RetrieveContext MakeRetrieveContext(AppState& app);
// Fetches a page for a window or command: failures go to the batch log
// (batchmode) or a message box. Returns what became of the fetch.
Result RetrieveResults(AppState& app, const QString& url, QStringList& results, bool batchmode);

// The program version, major.minor.release.build.
QString GetAppVersion();
