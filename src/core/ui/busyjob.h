#pragma once
// The pattern every long job of the window follows: its start button doubles
// as the cancel button, a running flag, progress with event pumping so the
// window stays responsive, the batch log cleared at the start and the end
// report. Typical use in a click handler:
//
//   if (BusyJob::CancelIfRunning(btnGo, app.flags.PhotoActionRunning, kCaptions)) return;
//   ... preconditions, questions ...
//   BusyJob job(app, btnGo, app.flags.PhotoActionRunning, kCaptions, [this](bool on) { EnableControls(on); });
//   for (int i = 0; i < n; ++i) {
//     if (!job.Step(i + 1, n, lblCount, progressBar)) break;
//     ... one item, failures to app.batchLog ...
//   }
//   job.Finish();
//   ShowBatchReport(app.batchLog, app.prompts, BatchJob::RenamePhotos);

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <functional>

#include "app/appstate.h"

struct JobCaptions {
  QString start;  // the idle caption, compared on every click
  QString startHint;
  QString running;  // caption while running ("Cancel ...", "Stop ...")
  QString runningHint;
  QString cancelling;  // caption after a cancel click ("Cancelling ...")
  QString cancellingHint;
};

class BusyJob {
 public:
  // Jobs whose flag is a stop flag (true = not running) pass runningValue=false.
  // When the button does not show its start caption the job runs: the click
  // cancels it (flag cleared, cancelling caption, button disabled) and true is returned.
  static bool CancelIfRunning(QAbstractButton* button, bool& flag, const JobCaptions& captions,
                              bool runningValue = true);

  // Starts the job: controls disabled (the button stays usable as cancel
  // button), hourglass cursor, flag set, BatchLog cleared, cancel caption.
  BusyJob(AppState& app, QAbstractButton* button, bool& flag, JobCaptions captions,
          std::function<void(bool enabled)> setControlsEnabled, bool runningValue = true);
  ~BusyJob();
  BusyJob(const BusyJob&) = delete;
  BusyJob& operator=(const BusyJob&) = delete;

  bool Running() const { return *flag_ == runningValue_; }
  // Shows "i of n" in the label and the bar's position, pumps pending events
  // and returns whether the job should go on.
  bool Step(int index, int count, QLabel* countLabel = nullptr, QProgressBar* bar = nullptr);
  // Pumps pending events (for waits inside one item).
  static void Pump();
  // Whether the user cancelled (flag cleared by a click).
  bool Cancelled() const { return cancelled_ || !Running(); }
  // Restores caption, hint, controls and cursor and clears the flag. Safe to call twice.
  void Finish();

 private:
  AppState& app_;
  QPointer<QAbstractButton> button_;
  bool* flag_;
  JobCaptions captions_;
  std::function<void(bool)> setControlsEnabled_;
  bool runningValue_;
  bool finished_ = false;
  bool cancelled_ = false;
};
