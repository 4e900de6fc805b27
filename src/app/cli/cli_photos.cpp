#include "app/cli/cli.h"

int RunPhotosCli(CliContext& c) {
  c.err << "quillon: this command is not available yet\n";
  return 2;
}
