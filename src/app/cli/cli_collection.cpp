#include "app/cli/cli.h"

int RunListCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}

int RunMatchCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}

int RunPlaylistCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}

int RunSearchCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}
