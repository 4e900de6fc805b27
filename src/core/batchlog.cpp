/*
 * BatchLog gathers error lines during a job, either time-stamped by WriteError or as given by
 * Append. ReportTexts picks each job's wording, and BuildBatchReport turns the entries into one
 * CR-separated text. ShowBatchReport is called once the job ends: it shows the success text or the
 * report, copies the report if OK is clicked, and then clears the log.
 */
#include "core/batchlog.h"

#include "core/prompts.h"
#include "core/textrules.h"

QString BatchLog::FormatLine(const QDateTime& when, const QString& message) {
  QString text = message;
  // Each entry must stay on one line, because the report separates entries with CR alone; for
  // example "a\nb" becomes "a b".
  text.replace(u'\n', u' ').replace(u'\r', u' ');
  return QStringLiteral("• ") + when.toString("yyyy/MM/dd hh:mm:ss:zzz") + " - " + text;
}

void BatchLog::WriteError(const QString& line) {
  try {
    // A blank message still adds an entry, so it counts in the report's total as an empty line.
    if (txt::IsBlank(line)) {
      lines_.append(QString());
      return;
    }
    // A pinned clock gives repeatable stamps; without one the wall clock is used.
    lines_.append(FormatLine(clock_ ? clock_() : QDateTime::currentDateTime(), line));
  } catch (...) {
    // Logging must never break the job that logs.
  }
}

BatchReportTexts ReportTexts(BatchJob job) {
  auto phrase = [](const char* activity) {
    // The phrase starts with a space so that it follows the count directly, as in "2 Error(s)
    // ...".
    return QStringLiteral(" Error(s) occured while ") + activity + " - please refer to detail below:";
  };
  switch (job) {
    case BatchJob::SongTitleCleanup:
      return {phrase("Cleaning-up Song Titles"), "Song Title Clean-up results",
              "Song Title Clean-up completed successfully",
              "Song Title Clean-up simulation run completed successfully"};
    // Jobs with an empty simulationSuccess fall back to the normal success text in
    // ShowBatchReport.
    case BatchJob::MoveTracks:
      return {phrase("moving Tracks to sub-folders"),
              "Track move results",
              "All Tracks successfully moved into sub-folders.",
              {}};
    case BatchJob::DownloadCovers:
      return {phrase("Downloading Cover Images"),
              "Cover Image Download results",
              "Cover Image(s) Downloaded successfully",
              {}};
    case BatchJob::DeleteCovers:
      return {phrase("Deleting Cover Images"), "Cover Image Delete results", "Cover Image(s) Deleted successfully", {}};
    case BatchJob::FilenameCleanup:
      return {phrase("performing filename cleanup"),
              "Filename cleanup results",
              "Filename cleanup completed successfully",
              {}};
    case BatchJob::CreateAboutImages:
      return {phrase("creating images"), "Image create results", "Image creation completed successfully", {}};
    case BatchJob::RecreateImages:
      return {phrase("re-creating images"), "Image re-create results", "Image re-creation completed successfully", {}};
    case BatchJob::CreateFolders:
      return {phrase("creating folders"), "Folder create results", "Folder creation completed successfully", {}};
    case BatchJob::CreateDummyMovies:
      return {phrase("creating dummy movies"),
              "Dummy movie create results",
              "Dummy movie creation completed successfully",
              {}};
    case BatchJob::RenamePhotos:
      return {phrase("renaming photos"), "Photo rename results", "Photo renaming completed successfully", {}};
    case BatchJob::ChangeFilenameCase:
      return {phrase("changing filename case"),
              "Photo file name case change results",
              "Filename case change completed successfully",
              {}};
    case BatchJob::ResizePhotos:
      return {phrase("resizing photos"), "Photo resize results", "Photo resizing completed successfully", {}};
    case BatchJob::CreateThumbnails:
      return {
          phrase("creating thumbnails"), "Thumbnail creation results", "Thumbnail creation completed successfully", {}};
  }
  // Reached only for a value outside the enum, which gives all-empty texts.
  return {};
}

QString BuildBatchReport(const QStringList& entries, BatchJob job) {
  // For example, entries A and B give the count 2, the phrase, two CRs, then "A\rB\r".
  QString r = QString::number(entries.size()) + ReportTexts(job).phrase + "\r\r";
  for (const QString& e : entries) r += e + "\r";
  return r;
}

void ShowBatchReport(BatchLog& log, Prompts& prompts, BatchJob job, const ReportOptions& options) {
  const BatchReportTexts t = ReportTexts(job);
  if (log.isEmpty()) {
    if (options.showSuccess)
      prompts.Message(options.simulation && !t.simulationSuccess.isEmpty() ? t.simulationSuccess : t.success,
                      t.caption);
    return;
  }
  const QString r = BuildBatchReport(log.lines(), job);
  if (prompts.OkCancel(r + "\n\rClick OK to copy to clipboard...\n\r", t.caption)) {
    QString copy = r;
    // By default each CR becomes CR LF; the "Click OK" line is never part of the copy.
    if (!options.copyUnchanged) copy.replace("\r", "\r\n");
    prompts.SetClipboard(copy);
  }
  // The log is cleared whether OK or Cancel was clicked, so the next job starts empty.
  log.Clear();
}
