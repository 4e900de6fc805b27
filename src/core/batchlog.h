#pragma once
// The error log of the running batch job and its end-of-job report.

#include <QDateTime>
#include <QStringList>
#include <functional>

class Prompts;

class BatchLog {
 public:
  // Appends "• yyyy/mm/dd hh:mm:ss:zzz - line" (line breaks become blanks);
  // a blank line appends an empty entry.
  void WriteError(const QString& line);
  // Appends a line as it stands (jobs with their own formats: "• path: Rename Failed - ...").
  void Append(const QString& line) { lines_.append(line); }

  const QStringList& lines() const { return lines_; }
  bool isEmpty() const { return lines_.isEmpty(); }
  int count() const { return static_cast<int>(lines_.size()); }
  void Clear() { lines_.clear(); }

  // The clock used for time stamps; tests may pin it.
  void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

  static QString FormatLine(const QDateTime& when, const QString& message);

 private:
  QStringList lines_;
  std::function<QDateTime()> clock_;
};

// The batch jobs that end with a report.
enum class BatchJob {
  SongTitleCleanup,
  MoveTracks,
  DownloadCovers,
  DeleteCovers,
  FilenameCleanup,
  CreateAboutImages,
  RecreateImages,
  CreateFolders,
  CreateDummyMovies,
  RenamePhotos,
  ChangeFilenameCase,
  ResizePhotos,
  CreateThumbnails,
};

struct BatchReportTexts {
  QString phrase;             // after the count: " Error(s) occured while ... - please refer to detail below:"
  QString caption;            // the report box's caption
  QString success;            // shown when the log is empty
  QString simulationSuccess;  // the simulation variant where the job has one
};

BatchReportTexts ReportTexts(BatchJob job);

// count + phrase + CR CR + every entry + CR.
QString BuildBatchReport(const QStringList& entries, BatchJob job);

struct ReportOptions {
  bool showSuccess = true;     // some jobs say nothing when they were cancelled
  bool simulation = false;     // pick the simulation success text
  bool copyUnchanged = false;  // copy the report without turning CR into CR LF
};

// Shows the success message or the report (OK copies it to the clipboard) and
// clears the log.
void ShowBatchReport(BatchLog& log, Prompts& prompts, BatchJob job, const ReportOptions& options = {});
