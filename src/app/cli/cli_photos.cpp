/*
 * Runs the Photos tab's batch jobs (rename, case change, resize, thumbnails) from the command
 * line. Rename and Resize start from the options saved by the tab and let command-line options
 * override them. Each subcommand takes all its options first and its files last, because TakeFiles
 * reports anything still left as an unknown option. After that a prompt may confirm the run, the
 * shared batch log is cleared, the job runs, and Report gives the exit code. Exit 0 is success, 1
 * is a declined prompt or a job that logged problems, and 2 is a command-line mistake.
 */
#include "app/cli/cli.h"
#include "core/textrules.h"
#include "photos/photojob.h"
#include "photos/photorename.h"
#include "photos/photoresize.h"

namespace {

// This is the usage text that every command-line error ends with. Its last line matches how Rename
// and Resize fill their options from LoadPhotos before reading any flag.
const char* kUsage =
    "usage: quillon photos rename [--start N] [--name IMG_] [--ext JPG] [--by date|name] [--no-pad] [--no-upper]\n"
    "                             [--no-backup] (FILES... | --list FILE)\n"
    "       quillon photos case --upper|--lower --what name|ext|both (FILES... | --list FILE)\n"
    "       quillon photos resize (--percent P[xP] | --pixels WxH) [--keep-aspect] [--quality Q] [--no-backup]\n"
    "                             (FILES... | --list FILE)\n"
    "       quillon photos thumbs (--percent P[xP] | --pixels WxH) [--keep-aspect] [--quality Q]\n"
    "                             [--text T --before|--after | --no-text] [--folder NAME | --no-folder]\n"
    "                             (FILES... | --list FILE)\n"
    "Options not given take the values saved by the Photos tab.\n";

// Prints the problem, if one is given, and then the usage text. It returns 2 so callers can return
// it as their exit code in one statement. 2 always means a command-line mistake here.
int Usage(CliContext& c, const QString& problem = {}) {
  if (!problem.isEmpty()) c.err << "quillon photos: " << problem << "\n";
  c.err << kUsage;
  return 2;
}

// The photos to work on: the positional arguments, or the lines of a list file.
bool TakeFiles(CliContext& c, CliArgs& a, QStringList& files) {
  // TakeListOption prints its own error when it fails. Returning false lets callers exit with 2
  // without printing anything more.
  const std::optional<QStringList> listed = TakeListOption(c, a, "photos");
  if (!listed) return false;
  files = *listed;
  // Every option must already have been taken by this point. Anything left that looks like an
  // option is reported as unknown, which is why each subcommand reads its files last.
  if (const QString unknown = a.UnknownOption(); !unknown.isEmpty()) {
    Usage(c, "unknown option " + unknown);
    return false;
  }
  // The list file's lines come first and the positional arguments follow. For example, "--list
  // a.txt b.jpg" gives a.txt's lines and then b.jpg.
  files += a.rest();
  return true;
}

// The flag given explicitly means yes to the "no back-ups" question.
void AnswerBackupQuestion(CliContext& c, bool noBackup) {
  if (!noBackup) return;
  c.AnswerQuestionsWith(true);
}

// With an empty log it prints the job's success text and the done count, such as "... (12
// file(s))", and exits 0. Any logged line turns the result into the built report on stderr with
// exit 1. CR characters in the report are changed to LF for the console.
int Report(CliContext& c, BatchJob job, const ListJobResult& r) {
  const BatchReportTexts t = ReportTexts(job);
  if (c.app.batchLog.isEmpty()) {
    c.out << t.success << " (" << r.done << " file(s))\n";
    return 0;
  }
  QString report = BuildBatchReport(c.app.batchLog.lines(), job);
  report.replace("\r", "\n");
  c.err << report;
  return 1;
}

// Accepts "P" or "WxH", with x in either case. "50" gives 50 by 50 and "800x600" gives 800 by 600.
// The function returns false for more than one x, a part that is not a number, or a value of zero
// or below. ok2 starts as true so that a lone value passes.
bool ParseSize(const QString& text, double& w, double& h) {
  const QStringList parts = text.toLower().split('x');
  bool ok1 = false, ok2 = true;
  w = parts.value(0).toDouble(&ok1);
  h = parts.size() > 1 ? parts[1].toDouble(&ok2) : w;
  return parts.size() <= 2 && ok1 && ok2 && w > 0 && h > 0;
}

// The returned callback prints "old -> new" for each line the job reports. index points into the
// input list, so blank lines keep their positions, and the original line is printed trimmed.
// before is held by value and c by reference, so the context must outlive the job.
PhotoLineChanged PrintRenames(CliContext& c, const QStringList& before) {
  return [&c, before](int index, const QString& line) {
    c.out << txt::Trim(before.value(index)) << " -> " << line << "\n";
  };
}

int Rename(CliContext& c, CliArgs& a) {
  // Each rename option starts at the value saved by the Photos tab. The flags below only override
  // it.
  const PhotoSettings s = c.app.settings.LoadPhotos();
  RenameOptions o;
  o.start = s.StartValue;
  o.name = s.DefaultName;
  o.ext = s.DefaultExt;
  o.padZeros = s.PadZeros;
  o.upperCase = s.UpperCase;
  o.byDate = s.OrderBy == PhotoOrder::ByDate;
  o.backup = s.KeepOld;
  if (auto v = a.Take("--start")) {
    bool ok = false;
    o.start = v->toInt(&ok);
    // A --start value that is not a number or lies outside 1..9999, such as "0" or "abc", stops
    // the command with the usage text.
    if (!ok || o.start < 1 || o.start > 9999) return Usage(c, "--start takes a number from 1 to 9999");
  }
  if (auto v = a.Take("--name")) o.name = *v;
  if (auto v = a.Take("--ext")) {
    // The tab's field holds at most 3 characters; cutting "jpeg" to "jpe" would name every photo wrongly.
    if (v->size() > 3) return Usage(c, "--ext takes at most 3 characters");
    o.ext = *v;
  }
  if (auto v = a.Take("--by")) {
    if (*v != "date" && *v != "name") return Usage(c, "--by takes date or name");
    o.byDate = *v == "date";
  }
  // These flags can only switch a saved option off. A saved false cannot be turned on from here.
  if (a.TakeFlag("--no-pad")) o.padZeros = false;
  if (a.TakeFlag("--no-upper")) o.upperCase = false;
  if (a.TakeFlag("--no-backup")) o.backup = false;
  QStringList lines;
  if (!TakeFiles(c, a, lines)) return 2;
  // This covers both --no-backup and a saved KeepOld of false. In either case the context is set
  // to answer questions with yes before ConfirmRenameStart asks them.
  AnswerBackupQuestion(c, !o.backup);
  // The count passed in leaves out blank lines. A declined confirmation exits with 1 before
  // anything is renamed.
  if (!ConfirmRenameStart(txt::CountNonBlank(lines), o, c.app.prompts)) return 1;
  // The log is cleared so that Report sees only this run's lines.
  c.app.batchLog.Clear();
  const ListJobResult r = RunRenameInSequence(lines, o, c.app.batchLog, {}, PrintRenames(c, lines));
  return Report(c, BatchJob::RenamePhotos, r);
}

int ChangeCase(CliContext& c, CliArgs& a) {
  // Exactly one of the two flags must be given. Giving both, or neither, shows the usage text.
  const bool upper = a.TakeFlag("--upper");
  const bool lower = a.TakeFlag("--lower");
  if (upper == lower) return Usage(c, "give one of --upper and --lower");
  const QString what = a.Take("--what").value_or(QString());
  CaseWhat w;
  if (what == "name")
    w = CaseWhat::NameOnly;
  else if (what == "ext")
    w = CaseWhat::ExtOnly;
  else if (what == "both")
    w = CaseWhat::NameAndExt;
  else
    return Usage(c, "--what takes name, ext or both");
  QStringList lines;
  if (!TakeFiles(c, a, lines)) return 2;
  // An empty list shows the tab's empty-list message through the prompts and exits with 1, so no
  // job runs on nothing.
  if (txt::CountNonBlank(lines) == 0) {
    c.app.prompts.Message(PhotoEmptyListMessage());
    return 1;
  }
  c.app.batchLog.Clear();
  const ListJobResult r = RunCaseChange(lines, upper, w, c.app.batchLog, {}, PrintRenames(c, lines));
  return Report(c, BatchJob::ChangeFilenameCase, r);
}

int Resize(CliContext& c, CliArgs& a, bool thumbs) {
  const PhotoSettings s = c.app.settings.LoadPhotos();
  ResizeOptions o;
  o.quality = s.JPEGQuality;
  o.backup = s.KeepOldResize;
  o.thumbAddText = s.ThumbAddText;
  o.thumbText = s.ThumbText;
  o.thumbAfter = s.ThumbTextBeforeAfter == ThumbTextPlace::After;
  o.thumbAddFolder = s.ThumbAddFolder;
  o.thumbFolder = s.ThumbFolder;
  // Keeping the aspect ratio has no saved default here. It is on only when the flag is given.
  o.keepAspect = a.TakeFlag("--keep-aspect");
  const auto perc = a.Take("--percent");
  const auto px = a.Take("--pixels");
  // Exactly one size form is accepted. Giving both forms, or neither, is a usage error.
  if (perc.has_value() == px.has_value()) return Usage(c, "give one of --percent and --pixels");
  double w = 0, h = 0;
  if (!ParseSize(perc ? *perc : *px, w, h)) return Usage(c, "a size is a number or WxH");
  // "--percent 50" sets 50 by 50 percent, up to 500. "--pixels 640x480" sets 640 by 480 pixels.
  // Pixel sizes such as "640.5" or "10000" are refused.
  o.percent = perc.has_value();
  if (o.percent) {
    if (w > 500 || h > 500) return Usage(c, "a percentage is at most 500");
    o.wPerc = w;
    o.hPerc = h;
  } else {
    if (w > 9999 || h > 9999 || w != int(w) || h != int(h)) return Usage(c, "pixels are whole numbers up to 9999");
    o.wPx = int(w);
    o.hPx = int(h);
  }
  if (auto q = a.Take("--quality")) {
    bool ok = false;
    o.quality = q->toInt(&ok);
    if (!ok || o.quality < 1 || o.quality > 100) return Usage(c, "--quality takes 1 to 100");
  }
  // Back-ups belong only to resize. For thumbs this flag is never taken, so TakeFiles reports it
  // as an unknown option.
  if (!thumbs && a.TakeFlag("--no-backup")) o.backup = false;
  // Each negative or second flag is checked after its counterpart. So --no-text, --after and
  // --no-folder win when both forms are given, whatever their order on the command line.
  if (thumbs) {
    if (auto t = a.Take("--text")) {
      o.thumbAddText = true;
      o.thumbText = *t;
    }
    if (a.TakeFlag("--no-text")) o.thumbAddText = false;
    if (a.TakeFlag("--before")) o.thumbAfter = false;
    if (a.TakeFlag("--after")) o.thumbAfter = true;
    if (auto f = a.Take("--folder")) {
      o.thumbAddFolder = true;
      o.thumbFolder = *f;
    }
    if (a.TakeFlag("--no-folder")) o.thumbAddFolder = false;
  }
  QStringList lines;
  if (!TakeFiles(c, a, lines)) return 2;
  const int n = txt::CountNonBlank(lines);
  if (thumbs) {
    // Thumbnails go ahead only when the check returns Go. Any other answer exits with 1.
    if (CheckThumbnailStart(n, o, c.app.prompts) != ThumbnailStart::Go) return 1;
  } else {
    AnswerBackupQuestion(c, !o.backup);
    if (!ConfirmResizeStart(n, o, c.app.prompts)) return 1;
  }
  c.app.batchLog.Clear();
  QStringList trashed;
  // Only the thumbnail run fills trashed. Its note is printed with CR characters removed, before
  // the report.
  const ListJobResult r = thumbs ? RunCreateThumbnails(lines, o, c.app.batchLog, {}, &trashed)
                                 : RunResizePhotos(lines, o, c.app.batchLog, {});
  if (!trashed.isEmpty()) c.out << QString(TrashedThumbnailsNote(trashed)).replace("\r", "") << "\n";
  return Report(c, thumbs ? BatchJob::CreateThumbnails : BatchJob::ResizePhotos, r);
}

}  // namespace

int RunPhotosCli(CliContext& c) {
  if (c.args.isEmpty() || c.args[0] == "--help" || c.args[0] == "-h") return Usage(c);
  CliArgs a(c.args.mid(1));
  const QString sub = c.args[0];
  if (sub == "rename") return Rename(c, a);
  if (sub == "case") return ChangeCase(c, a);
  if (sub == "resize") return Resize(c, a, false);
  if (sub == "thumbs") return Resize(c, a, true);
  return Usage(c, "unknown subcommand " + sub);
}
