#include "app/cli/cli.h"

int RunFetchCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}

int RunCheckConnectionCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}

int RunCheckUpdatesCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}
