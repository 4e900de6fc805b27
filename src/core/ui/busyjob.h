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
#include <optional>

#include "app/appstate.h"

struct JobCaptions {
  QString start;  // the idle caption, compared on every click
  QString startHint;
  QString running;  // caption while running ("Cancel ...", "Stop ...")
  QString runningHint;
  QString cancelling;  // caption after a cancel click ("Cancelling ...")
  QString cancellingHint;
};

// The running flag of work that has no start button of its own (a search or
// a single movie's processing on the Detail page): set while the work runs,
// so it locks what the job flags lock, and cleared by End or when it goes out
// of scope. BusyJob keeps its flag through one of these.
class BusyFlag {
 public:
  // Jobs whose flag is a stop flag (true = not running) pass runningValue=false.
  explicit BusyFlag(bool& flag, bool runningValue = true);
  ~BusyFlag() { End(); }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

  // False once the user cleared the flag (a cancel click) or End was called.
  bool Running() const { return *flag_ == runningValue_; }
  // Clears the flag. Safe to call twice.
  void End();

 private:
  bool* flag_;
  bool runningValue_;
  bool ended_ = false;
};

class BusyJob {
 public:
  // Jobs whose flag is a stop flag (true = not running) pass runningValue=false.
  // When the button does not show its start caption the job runs: the click
  // cancels it (flag cleared, cancelling caption, button disabled) and true is returned.
  static bool CancelIfRunning(QAbstractButton* button, bool& flag, const JobCaptions& captions,
                              bool runningValue = true);
  // The cancel itself: flag cleared, cancelling caption and hint, button disabled.
  static void Cancel(QAbstractButton* button, bool& flag, const JobCaptions& captions, bool runningValue = true);

  // Starts the job: controls disabled (the button stays usable as cancel
  // button), hourglass cursor, flag set, BatchLog cleared, cancel caption.
  BusyJob(AppState& app, QAbstractButton* button, bool& flag, JobCaptions captions,
          std::function<void(bool enabled)> setControlsEnabled, bool runningValue = true);
  ~BusyJob();
  BusyJob(const BusyJob&) = delete;
  BusyJob& operator=(const BusyJob&) = delete;

  bool Running() const { return flag_->Running(); }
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
  std::optional<BusyFlag> flag_;  // set once the controls are disabled
  JobCaptions captions_;
  std::function<void(bool)> setControlsEnabled_;
  bool finished_ = false;
  bool cancelled_ = false;
};
