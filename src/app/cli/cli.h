#pragma once
// The command line: `quillon <subcommand> ...` runs the same core code as the
// window, without a display, on the same home folder and settings.

#include <QStringList>
#include <QTextStream>

#include "core/appstate.h"

struct CliContext {
  AppState& app;
  QStringList args;  // the arguments after the subcommand name
  QTextStream& out;
  QTextStream& err;
  // Standard input as text (for subcommands that read a list from stdin).
  QString ReadStdin() const;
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
int RunTagCli(CliContext& c);     // tag ...
int RunPhotosCli(CliContext& c);  // photos ...
int RunRulesCli(CliContext& c);   // rules ...

// Small helpers for option parsing: "--name value" pairs and flags.
class CliArgs {
 public:
  explicit CliArgs(const QStringList& args) : args_(args) {}
  // Takes "--name VALUE" (or "--name=VALUE") out of the list.
  std::optional<QString> Take(const QString& name);
  bool TakeFlag(const QString& name);
  // Whatever is left (positional arguments); unknown "--x" options stay too.
  const QStringList& rest() const { return args_; }
  // The first leftover argument starting with "--", if any.
  QString UnknownOption() const;

 private:
  QStringList args_;
};
