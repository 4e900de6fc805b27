#pragma once
// The one loop of every batch tool: walk a list, ask before each item whether
// the user stopped the job, work on the item, write its failure into the
// batch log and report how far the job got. The window and the command line
// follow a job through the same JobHooks, whichever tool runs it.
//
//   JobHooks hooks;
//   hooks.running = [&job] { return job.Running(); };
//   hooks.progress = [&](int pos, int total) { ... "pos of total", pump ... };
//   const ListJobResult r = RunListJob(int(paths.size()), hooks, &log,
//       [&](int i) { return paths[i]; },            // the item's name in its log line
//       [&](int i) { return DoOne(paths[i]); });    // Ok, or a failure for the log

#include <QString>
#include <functional>

#include "core/result.h"

class BatchLog;

// How a job learns that it was stopped and tells its watcher how far it got.
// Every hook may be left empty.
struct JobHooks {
  // False once the user stopped the job.
  std::function<bool()> running;
  // Item index (0-based) of count is about to be worked on: select its row,
  // show "index + 1 of count", pump events. Called before the stop test, so
  // a stop clicked while it pumps is seen before the item starts.
  std::function<void(int index, int count)> starting;
  // pos of total items are done: counter, progress bar, events.
  std::function<void(int pos, int total)> progress;
  // Pumps events during a wait inside one item (spaced online calls).
  std::function<void()> pump;
  // Item index shows something new (a grid row to draw again).
  std::function<void(int index)> changed;

  bool IsRunning() const { return !running || running(); }
  void Starting(int index, int count) const {
    if (starting) starting(index, count);
  }
  void Progress(int pos, int total) const {
    if (progress) progress(pos, total);
  }
  void Pump() const {
    if (pump) pump();
  }
  void Changed(int index) const {
    if (changed) changed(index);
  }
};

// "• " + subject + ": " + message, the form of a list job's log line.
QString ItemLogLine(const QString& subject, const QString& message);

struct ListJobResult {
  int done = 0;          // items whose work succeeded
  int failed = 0;        // items whose failure went to the log
  bool stopped = false;  // the user stopped the job before the end of the list
};

// The work on item index: Ok, or a failure whose message goes to the log.
using ListItemWork = std::function<Result(int index)>;
// The subject of item index's log line, usually its path, taken before the
// item's work. Without one the failure's message is the whole line after the
// bullet.
using ListItemName = std::function<QString(int index)>;

// Items 0 .. count-1 in order: starting, the stop test, the work, the failure
// into log (when given) and progress(index + 1, count).
ListJobResult RunListJob(int count, const JobHooks& hooks, BatchLog* log, const ListItemName& name,
                         const ListItemWork& work);

// How the parallel variant spreads its items.
struct ParallelItems {
  int atOnce = 1;  // items worked on at the same time
  // Items with equal keys (e.g. one file named twice) are never worked on at
  // the same time; an empty key clashes with nothing.
  std::function<QString(int index)> key;
};

// The same walk with up to spread.atOnce items worked on at the same time on
// threads of their own; work must be safe to call that way. The stop test,
// the hooks and the log lines stay on the calling thread and follow the list
// order, so a run reads exactly as the one-by-one walk. starting is called
// when an item is handed to its thread.
ListJobResult RunListJobInParallel(int count, const JobHooks& hooks, BatchLog* log, const ListItemName& name,
                                   const ListItemWork& work, const ParallelItems& spread);
