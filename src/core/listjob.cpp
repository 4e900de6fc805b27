#include "core/listjob.h"

#include <algorithm>
#include <deque>
#include <future>

#include "core/batchlog.h"

QString ItemLogLine(const QString& subject, const QString& message) {
  return QStringLiteral("• ") + subject + QStringLiteral(": ") + message;
}

namespace {

// The subject of an item's log line, taken before its work (which may move it).
QString Subject(int index, BatchLog* log, const ListItemName& name) { return log && name ? name(index) : QString(); }

// Counts an item's outcome and writes its failure.
void Tally(ListJobResult& res, const QString& subject, const Result& outcome, BatchLog* log, const ListItemName& name) {
  if (outcome.ok()) {
    ++res.done;
    return;
  }
  ++res.failed;
  if (log) log->Append(name ? ItemLogLine(subject, outcome.message()) : QStringLiteral("• ") + outcome.message());
}

}  // namespace

ListJobResult RunListJob(int count, const JobHooks& hooks, BatchLog* log, const ListItemName& name,
                         const ListItemWork& work) {
  ListJobResult res;
  for (int i = 0; i < count; ++i) {
    hooks.Starting(i, count);
    if (!hooks.IsRunning()) {
      res.stopped = true;
      break;
    }
    const QString subject = Subject(i, log, name);
    Tally(res, subject, work(i), log, name);
    hooks.Progress(i + 1, count);
  }
  return res;
}

ListJobResult RunListJobInParallel(int count, const JobHooks& hooks, BatchLog* log, const ListItemName& name,
                                   const ListItemWork& work, const ParallelItems& spread) {
  struct Pending {
    QString key;
    QString subject;
    std::future<Result> outcome;
  };
  ListJobResult res;
  const size_t width = size_t(std::max(1, spread.atOnce));
  std::deque<Pending> inFlight;
  const auto busyWith = [&inFlight](const QString& key) {
    return !key.isEmpty() &&
           std::any_of(inFlight.begin(), inFlight.end(), [&key](const Pending& p) { return p.key == key; });
  };
  int next = 0;
  int pos = 0;
  for (;;) {
    while (!res.stopped && next < count && inFlight.size() < width) {
      const QString key = spread.key ? spread.key(next) : QString();
      // The item waits until its twin is done; the ones before it keep the order.
      if (busyWith(key)) break;
      hooks.Starting(next, count);
      if (!hooks.IsRunning()) {
        res.stopped = true;
        break;
      }
      const int index = next++;
      inFlight.push_back(
          {key, Subject(index, log, name), std::async(std::launch::async, [&work, index] { return work(index); })});
    }
    if (inFlight.empty()) break;
    Pending done = std::move(inFlight.front());
    inFlight.pop_front();
    // Items already handed out are finished and reported even after a stop.
    Tally(res, done.subject, done.outcome.get(), log, name);
    hooks.Progress(++pos, count);
  }
  return res;
}
