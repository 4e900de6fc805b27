/*
 * Implements the job-lock checks, the AppState constructor that reads the version and the
 * services, and the bridge from AppState to the retrieval context.
 */
#include "app/appstate.h"

#include "core/textrules.h"

bool JobFlags::LocksTabs() const {
  return CreateAboutImageRunning || CreateFolderForEachMovieRunning || RecreateImagesLocalDataRunning ||
         FileNameCleanupRunning || SongTitleCleanupRunning || PhotoActionRunning;
}

// A subset of LocksTabs: song-title clean-up and photo actions lock the tabs but not the About
// pages.
bool JobFlags::LocksAboutPages() const {
  return CreateAboutImageRunning || CreateFolderForEachMovieRunning || RecreateImagesLocalDataRunning ||
         FileNameCleanupRunning;
}

AppState::AppState(const HomeFolder& h, Prompts& p) : home(h), settings(h), prompts(p) {
  AppVer = GetAppVersion();
  services = Services::Load(settings);
}

RetrieveContext MakeRetrieveContext(AppState& app) {
  RetrieveContext c;
  c.services = app.services;
  c.debug = app.Debug;
  // With Debug on and no folder set, the home folder's debug folder is used; otherwise DebugDir
  // passes through as it is, empty included.
  c.debugDir = app.DebugDir.isEmpty() && app.Debug ? app.home.debug() : app.DebugDir;
  c.batchLog = &app.batchLog;
  c.prompts = &app.prompts;
  c.loader = app.web.loader;
  c.timeoutMs = app.web.timeoutMs;
  // Captures app by reference, so the context must not outlive it; each call reads ShuttingDown
  // afresh.
  c.cancelled = [&app] { return app.ShuttingDown; };
  return c;
}

Result RetrieveResults(AppState& app, const QString& url, QStringList& results, bool batchmode) {
  return RetrieveResults(MakeRetrieveContext(app), url, results, batchmode);
}

void AppState::LoadRuleLists() {
  ::LoadRuleLists(settings, rules, ruleCounts);
  ApplyStartupDefaults(rules);
}

QString GetAppVersion() {
#ifdef QUILLON_VERSION
  // The version comes from a build-time macro; without it the version is an empty string.
  return QStringLiteral(QUILLON_VERSION);
#else
  return QString();
#endif
}
