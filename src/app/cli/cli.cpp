/*
 * Runs the command-line side: RunCli matches the first argument against kCommands, builds an
 * AppState with console prompts for the matched command, and hands the remaining arguments to its
 * run function in a CliContext. Help is answered before the command runs, either from the table's
 * usage line or by running the command with help-producing arguments into a string. CliArgs splits
 * options from positional arguments at "--" and lets commands take options out one by one, so
 * whatever remains can be checked as unknown. The stdin readers, TakeListOption and
 * PrepareCommandEnvironment are shared helpers.
 */
#include "app/cli/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/cli/consoleprompts.h"
#include "collection/playlists.h"
#include "core/textrules.h"

namespace {

// How "quillon CMD --help" is answered.
enum class Help {
  Own,          // the command prints its own help
  NoArguments,  // the command prints its usage when called without arguments
  Line,         // the command takes no arguments: its line of the list says it all
};

// One row of the command table: the word that selects it, the function that runs it, its help-list
// line and how --help is answered.
struct Command {
  const char* name;
  int (*run)(CliContext&);
  const char* usage;
  Help help;
};

// The order here is the order of the help list; RunCli and IsCliInvocation match the first
// argument against name exactly.
const Command kCommands[] = {
    {"titles", RunTitlesCli, "titles clean|op|reformat|rename-tracks ...  track title clean-up", Help::NoArguments},
    {"list", RunListCli, "list browse|dedupe|order ...                file lists", Help::NoArguments},
    {"match", RunMatchCli, "match close A B [--threshold N]            name matching", Help::NoArguments},
    {"playlist", RunPlaylistCli, "playlist vdj LIST OUT.m3u ...             Virtual DJ playlists", Help::NoArguments},
    {"search", RunSearchCli, "search --source LIST --wanted FILE ...     search in a collection", Help::NoArguments},
    {"fetch", RunFetchCli, "fetch URL [--batch]                        retrieve a web page as text", Help::NoArguments},
    {"check-connection", RunCheckConnectionCli,
     "check-connection                           test the internet connection", Help::Line},
    {"check-updates", RunCheckUpdatesCli, "check-updates                              look for a newer version",
     Help::Line},
    {"tag", RunTagCli, "tag [options] FILES...                     ID3 tags from file names", Help::Own},
    {"photos", RunPhotosCli, "photos rename|case|resize|thumbs ...       photo tools", Help::NoArguments},
    {"rules", RunRulesCli, "rules show|defaults LIST                   the rule lists", Help::NoArguments},
    {"files", RunFilesCli, "files copy|move|delete ...                 copy, move or delete listed files",
     Help::NoArguments},
    {"folders", RunFoldersCli, "folders rename [--simulate] ...            rename folders by the folder rules",
     Help::NoArguments},
    {"movies", RunMoviesCli, "movies name|search|scrape|db|about|batch   movie look-up, details, About images, runs",
     Help::NoArguments},
    {"songs", RunSongsCli, "songs clean|lookup|covers|move-years ...   song titles, look-up, covers, year folders",
     Help::NoArguments},
    {"about", RunAboutCli, "about templates|render ...                 About images of movies", Help::NoArguments},
};

bool IsHelpOption(const QString& arg) { return arg == "--help" || arg == "-h"; }

void PrintHelp(QTextStream& out) {
  out << "Usage: quillon [FILE...]       open the window (needs a display) with the lists\n"
      << "                               or playlists FILE... as the Browse tab's list\n"
      << "       quillon <command> ...   run a tool without a window\n"
      << "       quillon --help | --version\n\n"
      << "Commands:\n";
  for (const Command& c : kCommands) out << "  " << c.usage << "\n";
  out << "\nThe program keeps its settings (quillon.ini) and working folders in its home\n"
      << "folder: $QUILLON_HOME when set, else the program's folder when it holds\n"
      << "quillon.ini (portable use; never for a program installed under /usr or /opt),\n"
      << "else $XDG_DATA_HOME/quillon (~/.local/share/quillon).\n"
      << "\nExit status: 0 when the command did everything it was asked, 1 when it did\n"
      << "not (a file, page or list failed), 2 for a wrong command line.\n";
}

}  // namespace

std::optional<QStringList> TakeListOption(CliContext& c, CliArgs& a, const QString& command) {
  const std::optional<QString> list = a.Take("--list");
  // No --list gives an empty list, while a list that cannot be read gives nullopt after the
  // message, so callers can tell an absent option from a failed one.
  if (!list) return QStringList();
  ResultOr<QStringList> read = collection::ReadListFile(*list);
  if (!read) {
    c.err << "quillon" << (command.isEmpty() ? QString() : " " + command) << ": cannot read " << *list << ": "
          << read.message() << "\n";
    return std::nullopt;
  }
  return std::move(*read);
}

void CliContext::AnswerQuestionsWith(bool yes) const {
  if (console) console->AnswerQuestionsWith(yes);
}

QString CliContext::ReadStdin() const {
  QFile in;
  // A failed open of standard input returns an empty string, the same as empty input.
  if (!in.open(stdin, QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(in.readAll());
}

ResultOr<QByteArray> CliContext::ReadStdinBytes(qint64 maxBytes) const {
  QByteArray data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A read cut short by a signal is retried rather than reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::FromErrno(errno);
    if (n == 0) return data;
    // The check runs before appending, so exactly maxBytes is accepted; the message gives the
    // limit in whole megabytes, e.g. 8 << 20 shows as 8 MB.
    if (data.size() + n > maxBytes)
      return Result::Fail(ErrorKind::Invalid,
                          QStringLiteral("standard input holds more than %1 MB").arg(maxBytes >> 20));
    data.append(buffer, n);
  }
}

CliArgs::CliArgs(const QStringList& args) {
  // Everything before the first "--" is an option candidate and everything after it positional;
  // the "--" itself is dropped, e.g. {"--out","x","--","--y"} gives options {"--out","x"} and
  // positional {"--y"}.
  const qsizetype end = args.indexOf(QStringLiteral("--"));
  options_ = end < 0 ? args : args.mid(0, end);
  if (end >= 0) positional_ = args.mid(end + 1);
  Update();
}

// Rebuilt after every removal, so rest() always lists the remaining options first, then the
// positional arguments.
void CliArgs::Update() { rest_ = options_ + positional_; }

// Only the first match is taken; a repeated option stays behind and shows up in UnknownOption. A
// bare "--out" at the end, with no value after it, is not taken either and likewise stays.
std::optional<QString> CliArgs::Take(const QString& name) {
  for (int i = 0; i < options_.size(); ++i) {
    if (options_[i] == name && i + 1 < options_.size()) {
      const QString v = options_[i + 1];
      options_.remove(i, 2);
      Update();
      return v;
    }
    if (options_[i].startsWith(name + "=")) {
      const QString v = options_[i].mid(name.size() + 1);
      options_.removeAt(i);
      Update();
      return v;
    }
  }
  return std::nullopt;
}

bool CliArgs::TakeFlag(const QString& name) {
  // Removes one occurrence only, so a flag given twice leaves the second in the options.
  if (!options_.removeOne(name)) return false;
  Update();
  return true;
}

QString CliArgs::UnknownOption() const {
  // Single-dash arguments such as "-x" are not reported, and nothing after "--" is looked at.
  for (const QString& a : options_)
    if (a.startsWith("--")) return a;
  return {};
}

bool AsksForHelp(const QStringList& args) {
  for (const QString& a : args) {
    // Help words after "--" are positional and do not count.
    if (a == QLatin1String("--")) return false;
    if (IsHelpOption(a)) return true;
  }
  return false;
}

void PrepareCommandEnvironment() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  // The folder must be the user's own and closed to others; one that is not is
  // left alone (Qt then names the problem itself).
  const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/quillon-runtime-" + QByteArray::number(::getuid());
  // An existing folder is accepted here and checked below.
  if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) return;
  struct stat st {};
  // lstat does not follow links, so a symbolic link fails the directory test; a folder owned by
  // another user is also left alone.
  if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return;
  // Other permission bits are removed; if that fails, the variable stays unset.
  if ((st.st_mode & 0777) != 0700 && ::chmod(dir.constData(), 0700) != 0) return;
  qputenv("XDG_RUNTIME_DIR", dir);
}

bool IsCliInvocation(const QStringList& args) {
  if (args.isEmpty()) return false;
  // Files for the window (a file manager's "Open with" passes full paths).
  // A word that is neither a command nor a file stays with the command line,
  // which reports it as an unknown command.
  const QString& first = args[0];
  // Options and the word "help" always go to the command line, even ones no command knows.
  if (first.startsWith(u'-') || first == "help") return true;
  for (const Command& c : kCommands)
    if (first == QLatin1String(c.name)) return true;
  // E.g. "foo", with no slash and no such file, goes to the command line and is reported as
  // unknown; "song.mp3" that exists, or any "./x", opens the window.
  return !first.contains(u'/') && !QFileInfo::exists(first);
}

int RunCli(const QStringList& args) {
  QTextStream out(stdout), err(stderr);
  // Help with no command is printed to standard output and is not an error.
  if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(out);
    out.flush();
    return 0;
  }
  if (args[0] == "--version" || args[0] == "-v") {
    out << QCoreApplication::applicationName() << " " << GetAppVersion() << "\n";
    return 0;
  }
  for (const Command& c : kCommands) {
    if (args[0] != c.name) continue;
    // The prompts and state are created only for a known command, so an unknown word never reads
    // the settings file.
    ConsolePrompts prompts(err);
    AppState app(HomeFolder::Resolve(), prompts);
    app.Debug = app.settings.LoadGeneral().Debug;
    if (app.Debug) {
      app.DebugDir = app.home.debug();
      ForceDirectories(app.DebugDir);
    }
    if (const QString problem = app.settings.LoadError(); !problem.isEmpty())
      err << "quillon: the settings file cannot be read (" << problem << "); the defaults are used\n";
    app.LoadRuleLists();
    if (AsksForHelp(args.mid(1))) {
      // Asked-for help goes to standard output and is not an error. Every command
      // prints its usage when called without arguments; that is its help.
      QString text;
      {
        // The stream lives in its own block so that it is destroyed, and its buffered text flushed
        // into text, before text is read.
        QTextStream help(&text);
        if (c.help == Help::Line) {
          const QString line = QString::fromUtf8(c.usage);
          // The usage line is split at its first double space: "check-connection   test the
          // internet connection" gives "check-connection" as the usage and, trimmed, "test the
          // internet connection" as the description.
          help << "usage: quillon " << line.section("  ", 0, 0) << "\n" << line.section("  ", 1).trimmed() << "\n";
        } else {
          // A Help::Own command gets "--help" as its only argument and the others get none, so
          // they print their usage; out and err both write into the help text.
          CliContext ctx{app, c.help == Help::Own ? QStringList{QStringLiteral("--help")} : QStringList(), help, help,
                         &prompts};
          c.run(ctx);
        }
      }
      // Ensures the help ends with exactly one line break even if the command printed none.
      if (!text.endsWith(u'\n')) text += u'\n';
      out << text;
      out.flush();
      return 0;
    }
    CliContext ctx{app, args.mid(1), out, err, &prompts};
    const int rc = c.run(ctx);
    out.flush();
    err.flush();
    return rc;
  }
  // Exit status 2 marks a wrong command line, as the help text states.
  err << "quillon: unknown command \"" << args[0] << "\" (see quillon --help)\n";
  return 2;
}
