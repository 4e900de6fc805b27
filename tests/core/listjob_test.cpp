#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>
#include <atomic>
#include <mutex>

#include "core/batchlog.h"
#include "core/listjob.h"

namespace {

const QStringList kItems = {"a", "b", "c", "d", "e"};

Result Work(int i) {
  if (kItems[i] == "b" || kItems[i] == "d") return Result::Fail(ErrorKind::Invalid, "bad " + kItems[i]);
  return Result::Ok();
}

}  // namespace

// The stop test comes before each item (after its starting hook), progress
// after it, and the failures reach the log in list order under the item's name.
TEST(ListJob, StopsBeforeTheNextItemAndLogsFailuresInOrder) {
  BatchLog log;
  QStringList events;
  bool running = true;
  JobHooks hooks;
  hooks.starting = [&](int i, int n) { events << QString("start %1/%2").arg(i).arg(n); };
  hooks.running = [&] { return running; };
  hooks.progress = [&](int pos, int total) {
    events << QString("done %1/%2").arg(pos).arg(total);
    if (pos == 4) running = false;
  };
  QList<int> worked;
  const ListJobResult r = RunListJob(
      int(kItems.size()), hooks, &log, [](int i) { return kItems[i]; },
      [&](int i) {
        worked << i;
        return Work(i);
      });
  EXPECT_EQ(worked, QList<int>({0, 1, 2, 3}));
  EXPECT_EQ(events, QStringList({"start 0/5", "done 1/5", "start 1/5", "done 2/5", "start 2/5", "done 3/5", "start 3/5",
                                 "done 4/5", "start 4/5"}));
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.done, 2);
  EXPECT_EQ(r.failed, 2);
  EXPECT_EQ(log.lines(), QStringList({"• b: bad b", "• d: bad d"}));
}

// The name in a log line is the one the item had before its work renamed it;
// without a name the message is the whole line.
TEST(ListJob, NamesAreTakenBeforeTheWork) {
  QStringList names = {"old", "x"};
  BatchLog log;
  const ListJobResult r = RunListJob(
      2, {}, &log, [&](int i) { return names[i]; },
      [&](int i) {
        if (i == 1) return Result::Ok();
        names[i] = "new";
        return Result::Fail("moved, but its picture was not");
      });
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(log.lines(), QStringList({"• old: moved, but its picture was not"}));

  BatchLog bare;
  (void)RunListJob(1, {}, &bare, {}, [](int) { return Result::Fail("Copy Error: a to b - no room"); });
  EXPECT_EQ(bare.lines(), QStringList({"• Copy Error: a to b - no room"}));
}

// Several items at once: the log and progress still follow the list order,
// two items with one key never overlap, and a stop lets the items already
// started finish but starts no more.
TEST(ListJob, ParallelRunKeepsTheListOrder) {
  const int n = 24;
  std::mutex m;
  QList<int> active;  // keys being worked on
  bool overlapped = false;
  std::atomic<int> started = 0;
  const auto work = [&](int i) {
    ++started;
    const int key = i % 3;
    {
      std::lock_guard lock(m);
      overlapped = overlapped || active.contains(key);
      active << key;
    }
    QThread::msleep((n - i) % 5);
    {
      std::lock_guard lock(m);
      active.removeOne(key);
    }
    return i % 4 == 1 ? Result::Fail(QString("bad %1").arg(i)) : Result::Ok();
  };
  ParallelItems spread;
  spread.atOnce = 4;
  spread.key = [](int i) { return QString::number(i % 3); };
  QList<int> progress;
  JobHooks hooks;
  hooks.progress = [&](int pos, int) { progress << pos; };
  BatchLog log;
  const ListJobResult r = RunListJobInParallel(
      n, hooks, &log, [](int i) { return QString::number(i); }, work, spread);
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.done + r.failed, n);
  QList<int> expected;
  QStringList lines;
  for (int i = 1; i <= n; ++i) expected << i;
  for (int i = 1; i < n; i += 4) lines << QString("• %1: bad %1").arg(i);
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(log.lines(), lines);

  started = 0;
  bool running = true;
  hooks.running = [&] { return running; };
  hooks.progress = [&](int pos, int) { running = pos < 2; };
  const ListJobResult stopped = RunListJobInParallel(n, hooks, nullptr, {}, work, spread);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.done + stopped.failed, started.load());
  EXPECT_LT(started.load(), n);
}
