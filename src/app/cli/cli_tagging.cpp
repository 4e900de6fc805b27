#include "app/cli/cli.h"

int RunTagCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}
