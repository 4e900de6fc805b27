// quillon songs ...: the song tab's look-up, cover and year-folder actions
// without a window, on the same YearData.txt and settings.

#include <QFileInfo>

#include "app/cli/cli.h"
#include "core/textrules.h"
#include "songs/songcovers.h"
#include "songs/songlookup.h"
#include "songs/yearcache.h"

namespace {

// This usage text covers every songs subcommand, including clean, whose options RunSongsCleanCli
// reads itself.
const char* kUsage =
    "usage: quillon songs lookup [--no-cache] NAME...\n"
    "           looks up \"Artist - Title\" in the song service and prints the spelling most\n"
    "           releases use, the earliest release year and a cover address; the year and\n"
    "           address are kept in YearData.txt as the song tab's options say, unless --no-cache\n"
    "       quillon songs covers download [--url ADDRESS] (FILES... | --list FILE)\n"
    "           downloads each track's cover (\"track.jpg\") from the address kept in\n"
    "           YearData.txt, or from ADDRESS\n"
    "       quillon songs covers delete --yes (FILES... | --list FILE)\n"
    "           deletes each track's cover\n"
    "       quillon songs move-years [--by year|decade|year-in-decade] (FILES... | --list FILE)\n"
    "           moves each track whose release year is in YearData.txt into a sub-folder\n"
    "           of its folder (1987, 1980 or 1980/1987), its cover with it\n"
    "       quillon songs clean [--simulate] [--[no-]track-numbers] [--[no-]titlecase]\n"
    "                           [--[no-]titlecase-exceptions] [--[no-]replace-rules] [--[no-]spaces]\n"
    "                           [--[no-]move-feat] [--[no-]verify] [--[no-]year] [--[no-]cover-url]\n"
    "                           [--[no-]download-covers] [--ext upper|lower|keep] (FILES... | --list FILE)\n"
    "           cleans the tracks' names as the song tab does and prints \"old -> new\" per track,\n"
    "           with the year and cover address a look-up found; --simulate renames nothing;\n"
    "           --no-track-numbers keeps leading track numbers, --no-titlecase the letter case, ...;\n"
    "           --verify, --year, --cover-url and --download-covers ask the song service\n"
    "Options not given take the values saved by the song tab.\n";

// Prints the optional problem and then the usage text. It returns 2, the exit code for a
// command-line mistake.
int Usage(CliContext& c, const QString& problem = {}) {
  if (!problem.isEmpty()) c.err << "quillon songs: " << problem << "\n";
  c.err << kUsage;
  return 2;
}

// The tracks to work on: the positional arguments, or the lines of a list file.
bool TakeFiles(CliContext& c, CliArgs& a, QStringList& files) {
  // Every option must be taken before this call, because anything left that looks like an option
  // is reported as unknown.
  const std::optional<QStringList> listed = TakeListOption(c, a, "songs");
  if (!listed) return false;
  files = *listed;
  if (const QString unknown = a.UnknownOption(); !unknown.isEmpty()) {
    Usage(c, "unknown option " + unknown);
    return false;
  }
  files += a.rest();
  // Blank lines are dropped, and each name is trimmed and made absolute against the current
  // folder. For example, "a.mp3" run from /music becomes "/music/a.mp3". An empty result is a
  // usage error, so callers never loop over no tracks.
  files = txt::NonBlankLines(files);
  // Year folders are made beside each track: its folder must be known.
  for (QString& f : files) f = QFileInfo(txt::Trim(f)).absoluteFilePath();
  if (files.isEmpty()) {
    Usage(c, "no tracks given");
    return false;
  }
  return true;
}

// Loads YearData.txt; a file that cannot be read is reported.
bool LoadCache(CliContext& c, songs::YearCache& cache) {
  // A failed load stops the command with exit 1. Skipped lines in the file are only noted on
  // stderr, and the command goes on.
  if (Result r = cache.Load(); !r) {
    c.err << "quillon songs: " << r.message() << "\n";
    return false;
  }
  if (cache.skippedLines() > 0) c.err << "quillon songs: " << cache.SkippedNotice() << "\n";
  return true;
}

// The song name a track is kept under: its file name without extension.
QString SongNameOf(const QString& track) { return txt::ChangeFileExt(txt::ExtractFileName(track), QString()); }

// Prints the end-of-job report: the success text, or the logged lines (exit 1).
int Report(CliContext& c, BatchJob job) {
  // Unlike the photos report, this prints no file count. After a failure report the log is
  // cleared, so a later job in the same context starts empty.
  if (c.app.batchLog.isEmpty()) {
    c.out << ReportTexts(job).success << "\n";
    return 0;
  }
  QString report = BuildBatchReport(c.app.batchLog.lines(), job);
  report.replace("\r", "\n");
  c.err << report;
  c.app.batchLog.Clear();
  return 1;
}

int LookUp(CliContext& c, CliArgs& a) {
  // This is the only option, and it must be taken before the unknown-option check.
  const bool noCache = a.TakeFlag("--no-cache");
  if (const QString unknown = a.UnknownOption(); !unknown.isEmpty()) return Usage(c, "unknown option " + unknown);
  const QStringList names = txt::NonBlankLines(a.rest());
  if (names.isEmpty()) return Usage(c, "no song name given");

  const SongTitleSettings s = c.app.settings.LoadSongTitles();
  const songs::CacheFields fields{s.GetReleaseYear, s.GetCoverImageURL};
  songs::YearCache cache(c.app.home.yearData());
  // YearData.txt is loaded and written only when --no-cache is absent and the saved song settings
  // ask for a year or a cover address.
  const bool remember = !noCache && (fields.year || fields.imageURL);
  if (remember && !LoadCache(c, cache)) return 1;

  songs::SongLookup lookup(
      songs::SongLookupContext::From(c.app.services, c.app.web.timeoutMs, [&c] { return c.app.ShuttingDown; }));
  int exitCode = 0;
  // Each name is looked up on its own. A failed look-up is reported and skipped, the remaining
  // names still run, and the exit code ends as 1.
  for (const QString& raw : names) {
    const QString name = txt::Trim(raw);
    const ResultOr<songs::SongMatch> m = lookup.LookUpSong(name);
    if (!m) {
      c.err << name << ": " << m.message() << "\n";
      exitCode = 1;
      continue;
    }
    c.out << name << " -> " << m->name << "\n"
          << "  Year: " << m->year << "\n"
          << "  Cover: " << m->imageURL << "\n";
    // A match that is incomplete or names no release is still printed and remembered, but the exit
    // code becomes 1.
    if (!m->incomplete.isEmpty()) {
      c.err << name << ": " << m->incomplete << "\n";
      exitCode = 1;
    }
    if (m->releases == 0) {
      c.err << name << ": no release of the song service names it\n";
      exitCode = 1;
    }
    // fields decides which of the year and the cover address RememberLookUp keeps for this name.
    if (remember) {
      if (Result r = songs::RememberLookUp(cache, name, *m, fields); !r) {
        c.err << name << ": " << r.message() << "\n";
        exitCode = 1;
      }
    }
  }
  return exitCode;
}

int DownloadCovers(CliContext& c, CliArgs& a) {
  // This is taken before TakeFiles so it is not reported as unknown. With --url every track uses
  // the same address and YearData.txt is never loaded.
  const std::optional<QString> address = a.Take("--url");
  QStringList tracks;
  if (!TakeFiles(c, a, tracks)) return 2;
  songs::YearCache cache(c.app.home.yearData());
  if (!address && !LoadCache(c, cache)) return 1;

  web::Downloader downloader;
  songs::CoverDownloadContext context{c.app.web.timeoutMs, [&c] { return c.app.ShuttingDown; }};
  c.app.batchLog.Clear();
  for (const QString& track : tracks) {
    // Without --url the address is read from the cache under the track's song name. For example,
    // "/music/A - B.mp3" is read under "A - B".
    const QString url = address ? *address : cache.ReadCachedImageURL(SongNameOf(track));
    const songs::CoverOutcome done = songs::DownloadTrackCover(downloader, track, url, c.app.batchLog, context);
    if (done == songs::CoverOutcome::Done) c.out << track << " -> " << songs::CoverPathOf(track) << "\n";
    if (done == songs::CoverOutcome::Skipped) c.err << track << ": no such track, skipped\n";
    // Cancelled ends the loop, and the tracks after it are not tried. Skipped tracks are named on
    // stderr, and other problems reach the log and so Report.
    if (done == songs::CoverOutcome::Cancelled) break;
  }
  return Report(c, BatchJob::DownloadCovers);
}

int DeleteCovers(CliContext& c, CliArgs& a) {
  // Deleting asks first; on the command line --yes is the answer.
  const bool yes = a.TakeFlag("--yes");
  QStringList tracks;
  if (!TakeFiles(c, a, tracks)) return 2;
  // With --yes the context answers the question below with yes. Without it, the question goes
  // through the prompts, and a no deletes nothing and exits with 1.
  if (yes) c.AnswerQuestionsWith(true);
  if (!c.app.prompts.Question(
          "Are you sure you want to DELETE all the locally saved Cover Images for the selected Tracks?",
          "Delete Cover Images?", false)) {
    c.err << "quillon songs: nothing deleted (give --yes to delete the covers)\n";
    return 1;
  }
  c.app.batchLog.Clear();
  for (const QString& track : tracks) {
    // Only covers that were actually deleted are printed. Other outcomes appear through the log in
    // Report.
    if (songs::DeleteTrackCover(track, c.app.batchLog) == songs::CoverOutcome::Done)
      c.out << "deleted " << songs::CoverPathOf(track) << "\n";
  }
  return Report(c, BatchJob::DeleteCovers);
}

int Covers(CliContext& c, CliArgs& a) {
  // The action is the first positional argument. The inner parser starts from the original
  // arguments after "covers" and the action, so download's and delete's own options are read
  // there.
  const QStringList rest = a.rest();
  if (rest.isEmpty()) return Usage(c, "covers takes download or delete");
  const QString action = rest.first();
  CliArgs inner(c.args.mid(2));
  if (action == "download") return DownloadCovers(c, inner);
  if (action == "delete") return DeleteCovers(c, inner);
  return Usage(c, "covers takes download or delete, not " + action);
}

int MoveYears(CliContext& c, CliArgs& a) {
  // The saved move option is the default. A saved None falls back to one folder per release year,
  // such as 1987, because this command always moves.
  MoveTracks by = c.app.settings.LoadSongTitles().MoveTracksOption;
  if (auto v = a.Take("--by")) {
    if (*v == "year")
      by = MoveTracks::ReleaseYear;
    else if (*v == "decade")
      by = MoveTracks::Decade;
    else if (*v == "year-in-decade")
      by = MoveTracks::YearInDecade;
    else
      return Usage(c, "--by takes year, decade or year-in-decade");
  }
  if (by == MoveTracks::None) by = MoveTracks::ReleaseYear;
  QStringList tracks;
  if (!TakeFiles(c, a, tracks)) return 2;
  songs::YearCache cache(c.app.home.yearData());
  if (!LoadCache(c, cache)) return 1;

  c.app.batchLog.Clear();
  for (const QString& track : tracks) {
    const QString year = cache.ReadCachedYear(SongNameOf(track));
    // A track with no cached year is named on stdout and left alone. It is not logged, so it does
    // not turn the exit code into 1.
    if (year.isEmpty()) {
      c.out << track << ": no release year, left where it is\n";
      continue;
    }
    const QString fileName = txt::ExtractFileName(track);
    // The track goes into a folder under its own folder. Only a non-empty result is printed as the
    // new location.
    const QString moved = songs::MoveTrackToYearFolder(txt::ExtractFilePath(track), fileName, year, by, c.app.batchLog);
    if (!moved.isEmpty()) c.out << track << " -> " << moved + fileName << "\n";
  }
  return Report(c, BatchJob::MoveTracks);
}

// The subcommands; "clean" joins them with the song title clean-up run.
struct SongsCommand {
  // This is compared exactly with the subcommand word.
  const char* name;
  // The handler receives the arguments after the subcommand name.
  int (*run)(CliContext&, CliArgs&);
};

// RunSongsCli searches this table in order and runs the first entry whose name matches.
const SongsCommand kSongsCommands[] = {
    {"lookup", LookUp},
    {"covers", Covers},
    {"move-years", MoveYears},
    {"clean", RunSongsCleanCli},
};

}  // namespace

int RunSongsCli(CliContext& c) {
  // --help and -h count only as the first argument. Anywhere later they are passed to the
  // subcommand.
  if (c.args.isEmpty() || c.args[0] == "--help" || c.args[0] == "-h") return Usage(c);
  const QString sub = c.args[0];
  for (const SongsCommand& command : kSongsCommands) {
    if (sub == QLatin1String(command.name)) {
      // The subcommand name is dropped before the handler parses its options.
      CliArgs a(c.args.mid(1));
      return command.run(c, a);
    }
  }
  return Usage(c, "unknown subcommand " + sub);
}
