/*
 * Drives the start-cancel cycle of long jobs through one bool flag and the start button's caption.
 * BusyJob's constructor locks the window and sets the flag; Step pumps events, so a second click
 * reaching CancelIfRunning clears the flag and the next Step returns false. Finish, also run by
 * the destructor, undoes the constructor once.
 */
#include "core/ui/busyjob.h"

#include <QApplication>
#include <QCursor>

BusyFlag::BusyFlag(bool& flag, bool runningValue) : flag_(&flag), runningValue_(runningValue) {
  *flag_ = runningValue_;
}

void BusyFlag::End() {
  // A second call writes nothing, so the destructor running after an explicit End leaves the flag
  // as others may have set it since.
  if (ended_) return;
  ended_ = true;
  *flag_ = !runningValue_;
}

bool BusyJob::CancelIfRunning(QAbstractButton* button, bool& flag, const JobCaptions& captions, bool runningValue) {
  // The caption is the job's state: any caption other than the idle one means a job is running.
  if (button->text() == captions.start) return false;
  Cancel(button, flag, captions, runningValue);
  return true;
}

void BusyJob::Cancel(QAbstractButton* button, bool& flag, const JobCaptions& captions, bool runningValue) {
  flag = !runningValue;
  button->setText(captions.cancelling);
  button->setToolTip(captions.cancellingHint);
  button->setEnabled(false);
}

BusyJob::BusyJob(AppState& app, QAbstractButton* button, bool& flag, JobCaptions captions,
                 std::function<void(bool)> setControlsEnabled, bool runningValue)
    : app_(app), button_(button), captions_(std::move(captions)), setControlsEnabled_(std::move(setControlsEnabled)) {
  if (setControlsEnabled_) setControlsEnabled_(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  flag_.emplace(flag, runningValue);
  app_.batchLog.Clear();
  if (button_) {
    button_->setText(captions_.running);
    button_->setToolTip(captions_.runningHint);
    button_->setEnabled(true);
  }
  Pump();
}

BusyJob::~BusyJob() { Finish(); }

void BusyJob::Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool BusyJob::Step(int index, int count, QLabel* countLabel, QProgressBar* bar) {
  if (countLabel) countLabel->setText(QString::number(index) + " of " + QString::number(count));
  if (bar) {
    bar->setMaximum(count);
    bar->setValue(index);
  }
  Pump();
  if (!Running()) cancelled_ = true;
  return !cancelled_;
}

void BusyJob::Finish() {
  if (finished_) return;
  finished_ = true;
  // Checked before End, after which Running is always false.
  if (!Running()) cancelled_ = true;
  if (button_) {
    button_->setText(captions_.start);
    button_->setToolTip(captions_.startHint);
    button_->setEnabled(true);
  }
  if (setControlsEnabled_) setControlsEnabled_(true);
  QApplication::restoreOverrideCursor();
  flag_->End();
}
