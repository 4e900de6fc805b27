/*
 * Runs the title tools on lists of titles: full clean-up, single operations and format changes
 * read titles from a file or standard input and print one result per line to stdout. rename-tracks
 * instead renames the files of a DVD or CD folder from a title file and prints each action, with
 * --dry-run only describing them. Parse errors and unreadable input exit with 2. Problems found
 * while renaming exit with 1.
 */
#include <QFileInfo>

#include "app/cli/cli.h"
#include "core/textrules.h"
#include "titles/cleanup.h"
#include "titles/disctracks.h"
#include "titles/reformat.h"
#include "titles/titlefiles.h"
#include "titles/titler.h"

namespace {

const char* const kUsage =
    "usage: quillon titles clean [FILE]\n"
    "       quillon titles op NAME [ARGS] [FILE]\n"
    "         NAME: trim | illegal | illegal-trim | track-numbers | titlecase [--no-exceptions] | spaces |\n"
    "               replace-rules | replace OLD NEW [--ignore-case] | add TEXT [--after] |\n"
    "               remove-enclosed START END\n"
    "       quillon titles reformat --from FMT --to FMT [--upper A,T,M] [--lower A,T,M] [FILE]\n"
    "       quillon titles rename-tracks [--layout 0..3] --titles FILE DIR [--dry-run]\n"
    "Titles are read one per line from FILE or standard input; results go to standard output.\n"
    "Layouts: 0 VTS_##_CHAPTER_##_1.VOB, 1 numbered folders, 2 VIDEO_TS folder, 3 CD tracks\n"
    "(without --layout the layout is chosen from the folder's contents). Renaming DVD tracks tidies\n"
    "their folders: the other files there are moved to the desktop trash.\n";

// Returns 2 for any command-line mistake, and the callers pass it on as the exit code.
int Usage(CliContext& c) {
  c.err << kUsage;
  return 2;
}

// Message texts use CR and LF CR line ends; a console wants plain LF.
QString ConsoleText(QString s) {
  // The order matters: replacing CR first would turn LF CR into two LFs, leaving a blank line.
  // "a\n\rb\rc" becomes "a\nb\nc".
  s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  s.replace(u'\r', u'\n');
  return s;
}

// The titles from the one positional argument left (a file) or standard input.
std::optional<QStringList> ReadInput(CliContext& c, const QStringList& rest) {
  // At most one positional argument may remain to name the input. No argument, or "-", means
  // standard input.
  if (rest.size() > 1) {
    Usage(c);
    return std::nullopt;
  }
  if (rest.isEmpty() || rest[0] == "-") {
    // Piped titles are decoded as a title file is: Latin-1 text stays readable.
    const ResultOr<QByteArray> data = c.ReadStdinBytes(kMaxTitleFileBytes);
    if (data) return DecodeTitleText(*data);
    c.err << "quillon: cannot read the titles: " << data.message() << "\n";
    return std::nullopt;
  }
  const ResultOr<QStringList> lines = LoadTitleFile(rest[0]);
  if (!lines) {
    c.err << "quillon: cannot read \"" << rest[0] << "\": " << lines.message() << "\n";
    return std::nullopt;
  }
  return *lines;
}

int Print(CliContext& c, const QStringList& lines) {
  for (const QString& l : lines) c.out << l << "\n";
  return 0;
}

// Accepts a comma list of A/ARTIST, T/TITLE and M/ALBUM in any case, so "a, Title" sets artist and
// title. Empty parts are skipped, so an empty list sets nothing and succeeds. Any other word
// returns false. Flags are only ever set, never cleared.
bool ParseCaseFields(const QString& list, bool* artist, bool* title, bool* album) {
  for (const QString& part : list.split(u',', Qt::SkipEmptyParts)) {
    const QString p = part.trimmed().toUpper();
    if (p == "A" || p == "ARTIST")
      *artist = true;
    else if (p == "T" || p == "TITLE")
      *title = true;
    else if (p == "M" || p == "ALBUM")
      *album = true;
    else
      return false;
  }
  return true;
}

int RunClean(CliContext& c, CliArgs& a) {
  if (!a.UnknownOption().isEmpty()) return Usage(c);
  const auto lines = ReadInput(c, a.rest());
  if (!lines) return 2;
  // The clean-up uses the loaded rule lists, and only its modified lines are printed.
  return Print(c, AllInOneCleanup(*lines, c.app.rules).modified);
}

int RunOp(CliContext& c, CliArgs& a) {
  QStringList rest = a.rest();
  if (rest.isEmpty()) return Usage(c);
  // rest now holds the op's parameters, followed by the optional input file.
  const QString name = rest.takeFirst();
  const RuleLists& rules = c.app.rules;
  // Checks that the op's parameters are present and reads the titles from what follows them.
  // "replace OLD NEW t.txt" reads t.txt, while "replace OLD" is a usage error.
  auto input = [&](int params) -> std::optional<QStringList> {
    if (rest.size() < params) {
      Usage(c);
      return std::nullopt;
    }
    return ReadInput(c, rest.mid(params));
  };

  static const std::pair<const char*, TitlerOp> kSimple[] = {
      {"trim", TitlerOp::Trim},
      {"illegal", TitlerOp::RemoveIllegal},
      {"track-numbers", TitlerOp::RemoveTrackNumbers},
      {"spaces", TitlerOp::RemoveSpaces},
      {"replace-rules", TitlerOp::ReplaceRules},
  };
  // The simple ops take no parameters and accept no options.
  for (const auto& [n, op] : kSimple) {
    if (name != QLatin1String(n)) continue;
    if (!a.UnknownOption().isEmpty()) return Usage(c);
    const auto lines = input(0);
    return lines ? Print(c, ApplyTitlerOp(op, *lines, rules)) : 2;
  }
  if (name == "titlecase") {
    const bool noExceptions = a.TakeFlag("--no-exceptions");
    // rest is rebuilt from the arguments left once the flag is taken, without the op name.
    rest = a.rest().mid(1);
    if (!a.UnknownOption().isEmpty()) return Usage(c);
    const auto lines = input(0);
    if (!lines) return 2;
    // With exceptions the usual titler op runs. Without them, each trimmed line is title-cased
    // with exceptions switched off.
    if (!noExceptions) return Print(c, ApplyTitlerOp(TitlerOp::TitleCase, *lines, rules));
    QStringList out;
    for (const QString& l : *lines) out << ApplyTitleCase(txt::Trim(l), false, rules.TCExc);
    return Print(c, out);
  }
  if (name == "illegal-trim") {
    const auto lines = input(0);
    if (!lines) return 2;
    QStringList out;
    for (const QString& l : *lines) out << RemoveIllegalCharsAndTrim(l);
    return Print(c, out);
  }
  if (name == "replace") {
    const bool ignoreCase = a.TakeFlag("--ignore-case");
    rest = a.rest().mid(1);
    const auto lines = input(2);
    // input(2) has already checked that OLD and NEW are present.
    return lines ? Print(c, ReplaceTextLines(*lines, rest[0], rest[1], ignoreCase)) : 2;
  }
  if (name == "add") {
    const bool after = a.TakeFlag("--after");
    // --before is the default and is taken only so it is not left among the arguments. --after
    // wins when both are given.
    a.TakeFlag("--before");
    rest = a.rest().mid(1);
    const auto lines = input(1);
    return lines ? Print(c, AddTextLines(*lines, rest[0], !after)) : 2;
  }
  if (name == "remove-enclosed") {
    const auto lines = input(2);
    return lines ? Print(c, RemoveEnclosedTextLines(*lines, rest[0], rest[1])) : 2;
  }
  c.err << "quillon: unknown operation \"" << name << "\"\n";
  return Usage(c);
}

int RunReformat(CliContext& c, CliArgs& a) {
  const auto from = a.Take("--from");
  const auto to = a.Take("--to");
  const QString upper = a.Take("--upper").value_or(QString());
  const QString lower = a.Take("--lower").value_or(QString());
  // Both formats are required, and every option is taken before the unknown-option check.
  if (!from || !to || !a.UnknownOption().isEmpty()) return Usage(c);
  ReformatCase cases;
  if (!ParseCaseFields(upper, &cases.UpperArtist, &cases.UpperTitle, &cases.UpperAlbum) ||
      !ParseCaseFields(lower, &cases.LowerArtist, &cases.LowerTitle, &cases.LowerAlbum)) {
    c.err << "quillon: --upper and --lower take a list of A, T and M\n";
    return 2;
  }
  const auto lines = ReadInput(c, a.rest());
  if (!lines) return 2;
  return Print(c, ReformatLines(*lines, *from, *to, cases));
}

int RunRenameTracks(CliContext& c, CliArgs& a) {
  const auto layoutText = a.Take("--layout");
  const auto titlesFile = a.Take("--titles");
  const bool dryRun = a.TakeFlag("--dry-run");
  // The command needs --titles and exactly one folder argument.
  if (!titlesFile || a.rest().size() != 1 || !a.UnknownOption().isEmpty()) return Usage(c);
  const QString dir = a.rest()[0];
  // Checked before the folder is made absolute: a location of blanks would
  // otherwise become the current folder.
  if (txt::IsBlank(dir)) {
    c.err << "Please select the location of the files to be renamed\n";
    return 1;
  }
  // A --layout that is not a number becomes tlNone. Without --layout the layout is detected from
  // the folder's contents, and tlNone is used when nothing fits.
  int layout = tlNone;
  if (layoutText) {
    bool ok = false;
    layout = layoutText->toInt(&ok);
    if (!ok) layout = tlNone;
  } else {
    layout = TrySetSelection(dir).value_or(tlNone);
  }
  const ResultOr<QStringList> titles = LoadTitleFile(*titlesFile);
  if (!titles) {
    c.err << "quillon: cannot read \"" << *titlesFile << "\": " << titles.message() << "\n";
    return 2;
  }
  // The folder is made absolute only here, after the blank check.
  const RenameOutcome r = RenameTracks(layout, QFileInfo(dir).absoluteFilePath(), *titles, dryRun);
  if (r.noTitles) {
    c.err << "There are no titles in the Source list\n";
    return 1;
  }
  if (!r.message.isEmpty()) {
    c.err << ConsoleText(r.message) << "\n";
    return 1;
  }
  const QString verb = dryRun ? "would rename " : "renamed ";
  // Actions starting with "trash " are moves to the trash, and mid(6) drops that prefix. All other
  // actions are renames, worded for a dry run when --dry-run is given.
  for (const QString& action : r.actions) {
    if (action.startsWith("trash ")) {
      c.out << (dryRun ? "would move to the trash " : "moved to the trash ") << action.mid(6) << "\n";
      continue;
    }
    c.out << verb << action << "\n";
  }
  if (!r.report.isEmpty()) c.err << ConsoleText(r.report) << "\n";
  if (!r.notTrashed.isEmpty()) c.err << ConsoleText(TidyReport({}, r.notTrashed)) << "\n";
  // Exits with 1 when the renaming reported problems or some files could not be trashed, even
  // after the actions were printed.
  return r.report.isEmpty() && r.notTrashed.isEmpty() ? 0 : 1;
}

}  // namespace

int RunTitlesCli(CliContext& c) {
  // This group has no --help. An empty or unknown subcommand prints the usage and exits with 2.
  if (c.args.isEmpty()) return Usage(c);
  const QString sub = c.args[0];
  CliArgs a(c.args.mid(1));
  if (sub == "clean") return RunClean(c, a);
  if (sub == "op") return RunOp(c, a);
  if (sub == "reformat") return RunReformat(c, a);
  if (sub == "rename-tracks") return RunRenameTracks(c, a);
  c.err << "quillon: unknown titles command \"" << sub << "\"\n";
  return Usage(c);
}
