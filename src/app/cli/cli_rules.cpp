#include "app/cli/cli.h"

namespace {

std::optional<TExceptionList> ListByName(const QString& name) {
  const QString n = name.toLower();
  if (n == "titlecase" || n == "exceptions") return elTitleCaseExceptions;
  if (n == "replace" || n == "replacements") return elReplacements;
  if (n == "movie") return elMovieReplacements;
  if (n == "folder") return elFolderReplacements;
  if (n == "album") return elAlbumReplacements;
  if (n == "artist" || n == "artists") return elArtistExceptions;
  return std::nullopt;
}

}  // namespace

// quillon rules show|defaults LIST: prints a rule list (from the settings
// file, with built-in defaults for empty lists) or its built-in rows.
int RunRulesCli(CliContext& c) {
  if (c.args.size() != 2 || (c.args[0] != "show" && c.args[0] != "defaults")) {
    c.err << "usage: quillon rules show|defaults titlecase|replace|movie|folder|album|artist\n";
    return 2;
  }
  const auto which = ListByName(c.args[1]);
  if (!which) {
    c.err << "quillon: unknown rule list \"" << c.args[1] << "\"\n";
    return 2;
  }
  const QStringList rows = c.args[0] == "show" ? c.app.rules.List(*which).items() : DefaultRules(*which);
  for (const QString& r : rows) c.out << r << "\n";
  return 0;
}
