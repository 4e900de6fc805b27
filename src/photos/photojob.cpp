#include "photos/photojob.h"

#include "core/prompts.h"

QString PhotoEmptyListMessage() {
  return QStringLiteral(
      "Empty list - please browse or open a list of files by using the functionality in the \"Browse - Step 1\" "
      "tab above.");
}

QString PhotoLogLine(const QString& path, const QString& reason) {
  return QStringLiteral("• ") + path + QStringLiteral(": ") + reason;
}

void ShowPhotoJobReport(BatchLog& log, Prompts& prompts, BatchJob job, bool stopped) {
  ReportOptions options;
  options.showSuccess = !stopped;
  ShowBatchReport(log, prompts, job, options);
}
