// quillon songs clean: the Song Titles / Covers tab's clean-up run on a list
// of music files, printing "old -> new" per file.

#include <QFileInfo>

#include "app/cli/cli.h"
#include "core/fileops.h"
#include "core/textrules.h"
#include "songs/songcleanup.h"
#include "songs/songonline.h"
#include "songs/yearcache.h"

namespace {

const char* kCleanUsage =
    "usage: quillon songs clean [--simulate] [--[no-]track-numbers] [--[no-]titlecase] [--[no-]titlecase-exceptions]\n"
    "                           [--[no-]replace-rules] [--[no-]spaces] [--[no-]move-feat] [--[no-]verify] "
    "[--[no-]year]\n"
    "                           [--[no-]cover-url] [--[no-]download-covers] [--ext upper|lower|keep]\n"
    "                           (FILES... | --list FILE)\n"
    "Options not given take the values saved by the song tab (quillon songs --help says more).\n";

int CleanUsage(CliContext& c, const QString& problem = {}) {
  if (!problem.isEmpty()) c.err << "quillon songs clean: " << problem << "\n";
  c.err << kCleanUsage;
  return 2;
}

// "--name" ticks an option, "--no-name" unticks it.
void TakeSwitch(CliArgs& a, const QString& name, bool& option) {
  if (a.TakeFlag("--" + name)) option = true;
  if (a.TakeFlag("--no-" + name)) option = false;
}

}  // namespace

int RunSongsCleanCli(CliContext& c, CliArgs& a) {
  SongCleanupOptions o = c.app.settings.LoadSongTitles();
  const bool simulate = a.TakeFlag("--simulate");
  TakeSwitch(a, "track-numbers", o.RemoveTrackNums);
  TakeSwitch(a, "titlecase", o.ApplyTitleCase);
  TakeSwitch(a, "titlecase-exceptions", o.ApplyTitleCaseExceptions);
  TakeSwitch(a, "replace-rules", o.ApplyDefaultReplaceRules);
  TakeSwitch(a, "spaces", o.RemoveSpaces);
  TakeSwitch(a, "move-feat", o.MoveFeaturedArtists);
  TakeSwitch(a, "verify", o.VerifySpelling);
  TakeSwitch(a, "year", o.GetReleaseYear);
  TakeSwitch(a, "cover-url", o.GetCoverImageURL);
  TakeSwitch(a, "download-covers", o.DownloadCoverImages);
  if (const auto ext = a.Take("--ext")) {
    if (*ext != "upper" && *ext != "lower" && *ext != "keep") return CleanUsage(c, "--ext takes upper, lower or keep");
    o.ForceExtToUpperCase = *ext == "upper";
    o.ForceExtToLowerCase = *ext == "lower";
  }
  const std::optional<QStringList> listed = TakeListOption(c, a, "songs clean");
  if (!listed) return 1;
  QStringList lines = *listed;
  if (const QString unknown = a.UnknownOption(); !unknown.isEmpty()) return CleanUsage(c, "unknown option " + unknown);
  lines += a.rest();
  if (txt::CountNonBlank(lines) == 0) return CleanUsage(c, "no files given");

  // Tracks are renamed in their own folders: each folder must be known.
  for (QString& line : lines) {
    if (txt::IsBlank(line)) continue;
    line = txt::Trim(line);
    if (!line.startsWith(u'/')) line = QFileInfo(line).absoluteFilePath();
  }
  songs::YearCache cache(c.app.home.yearData());
  if (const Result r = cache.Load(); !r) {
    c.err << "quillon songs clean: " << r.message() << "\n";
    return 1;
  }
  if (cache.skippedLines() > 0) c.err << "quillon songs clean: " << cache.SkippedNotice() << "\n";
  QList<SongTitleRow> rows = BuildSongTitleGrid(lines, [&cache](const QString& name, QString& year, QString& url) {
    year = cache.ReadCachedYear(name);
    url = cache.ReadCachedImageURL(name);
  });
  bool missing = false;
  for (const SongTitleRow& row : rows) {
    if (row.exists) continue;
    c.err << "quillon songs clean: no such file: " << row.Path() << "\n";
    missing = true;
  }

  const PreparedRules rules(c.app.rules);
  SongCleanupOnline service(
      c.app.services, c.app.web.timeoutMs, [&c] { return c.app.ShuttingDown; }, cache, o, c.app.batchLog);
  SongRunContext ctx{o, rules, service.Hooks(), c.app.batchLog, {}, {}, {}};
  c.app.batchLog.Clear();
  // Each file's line once its row is done: the old path, and the new name
  // proposed (simulation) or given (real run).
  const bool online = UsesOnlineOptions(o);
  QList<SongTitleRow> before = rows;
  ctx.hooks.changed = [&](int r) {
    const SongTitleRow& row = rows.at(r);
    const SongTitleRow& old = before.at(r);
    if (!old.exists) return;
    // A real run shows the new name, or the one it could not give (the log says why).
    const QString now = simulate || !row.after.isEmpty() ? row.after : row.before;
    c.out << old.Path() << " -> " << old.folder + (now.isEmpty() ? old.before : now) << "\n";
    if (!row.year.isEmpty() && row.year != old.year) c.out << "  year: " << row.year << "\n";
    if (!row.imageURL.isEmpty() && row.imageURL != old.imageURL) c.out << "  cover: " << row.imageURL << "\n";
    // A run that asks the service shows each track as it is done; an offline
    // one writes its lines in large pieces.
    if (online) c.out.flush();
  };
  (void)RunSongTitleCleanup(rows, simulate, ctx);
  for (const QString& line : c.app.batchLog.lines()) c.err << line << "\n";
  return missing || !c.app.batchLog.isEmpty() ? 1 : 0;
}
