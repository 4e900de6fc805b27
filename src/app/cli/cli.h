#pragma once
// The command line: `quillon <subcommand> ...` runs the same core code as the
// window, without a display, on the same home folder and settings.

#include <QStringList>
#include <QTextStream>
#include <optional>

#include "app/appstate.h"
#include "core/result.h"

class CliArgs;
class ConsolePrompts;

struct CliContext {
  AppState& app;
  QStringList args;  // the arguments after the subcommand name
  QTextStream& out;
  QTextStream& err;
  // The console prompts behind app.prompts; null when a test runs a command
  // with prompts of its own.
  ConsolePrompts* console = nullptr;

  // States the answer to the questions the command's work will ask, from an
  // option such as --yes. Prompts of a test answer as the test scripted them.
  void AnswerQuestionsWith(bool yes) const;
  // Standard input as text (for subcommands that read a list from stdin).
  QString ReadStdin() const;
  // Standard input as bytes, at most maxBytes of it: more than that (a
  // redirected device, say) is refused.
  ResultOr<QByteArray> ReadStdinBytes(qint64 maxBytes) const;
};

// Returns the process exit code. args excludes the program name.
int RunCli(const QStringList& args);
// True when the arguments name a subcommand or option rather than the window.
bool IsCliInvocation(const QStringList& args);

// One entry per subsystem; each lives in its own cli_<subsystem>.cpp.
int RunTitlesCli(CliContext& c);    // titles ...
int RunListCli(CliContext& c);      // list ...
int RunMatchCli(CliContext& c);     // match ...
int RunPlaylistCli(CliContext& c);  // playlist ...
int RunSearchCli(CliContext& c);    // search ...
int RunFetchCli(CliContext& c);     // fetch URL
int RunCheckConnectionCli(CliContext& c);
int RunCheckUpdatesCli(CliContext& c);
int RunTagCli(CliContext& c);      // tag ...
int RunPhotosCli(CliContext& c);   // photos ...
int RunRulesCli(CliContext& c);    // rules ...
int RunFilesCli(CliContext& c);    // files copy|move|delete ...
int RunFoldersCli(CliContext& c);  // folders rename ...
int RunMoviesCli(CliContext& c);   // movies name|search|scrape|db|about|batch ...
int RunAboutCli(CliContext& c);    // about templates|render ...
int RunSongsCli(CliContext& c);    // songs clean|lookup|covers|move-years ...
// songs clean ...: the arguments after "clean".
int RunSongsCleanCli(CliContext& c, CliArgs& a);

// Small helpers for option parsing: "--name value" pairs and flags. A "--"
// ends the options: every argument after it is positional, even "--x".
class CliArgs {
 public:
  explicit CliArgs(const QStringList& args);
  // Takes "--name VALUE" (or "--name=VALUE") out of the options.
  std::optional<QString> Take(const QString& name);
  bool TakeFlag(const QString& name);
  // Whatever is left (positional arguments); unknown "--x" options stay too.
  const QStringList& rest() const { return rest_; }
  // The first leftover option (an argument before "--" starting with "--"), if any.
  QString UnknownOption() const;

 private:
  void Update();
  QStringList options_;     // the arguments before "--"
  QStringList positional_;  // the arguments after it
  QStringList rest_;
};

// The lines of the --list FILE option, read like the Browse tab's lists (text
// lists or playlists, any encoding mark); none without the option. A list that
// cannot be read is reported as "quillon COMMAND: cannot read FILE: why" (or
// "quillon: ..." without a command) and gives nothing.
std::optional<QStringList> TakeListOption(CliContext& c, CliArgs& a, const QString& command);

// True when the arguments ask for help ("--help" or "-h" before any "--").
bool AsksForHelp(const QStringList& args);
// Without XDG_RUNTIME_DIR (no desktop session), points it at a
// private folder of the user's (Qt wants one and warns on every run otherwise).
void PrepareCommandEnvironment();
