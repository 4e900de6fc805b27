#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include <QFile>

#include "core/regularfile.h"
#include "support/testsupport.h"

// A pipe or a device under a file's name is refused at once instead of
// blocking the reader or feeding it without end; a regular file is read up to
// the caller's limit.
TEST(RegularFile, OnlyRegularFilesAreReadAndOnlyUpToTheLimit) {
  TempHome home;
  const QString small = home.WriteFile("small.jpg", "0123456789");
  const QString pipe = home.path("pipe.jpg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString zero = home.path("zero.jpg");
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  const QString linked = home.path("linked.jpg");
  ASSERT_TRUE(QFile::link(small, linked));

  struct Case {
    QString path;
    qint64 limit;
    bool ok;
    QByteArray data;
    QString error;
  } cases[] = {
      {small, 10, true, "0123456789", {}},
      {linked, 100, true, "0123456789", {}},
      {small, 9, false, {}, "The file is larger than 9 bytes"},
      {pipe, 100, false, {}, "Not a regular file"},
      {zero, 100, false, {}, "Not a regular file"},
      {home.path(""), 100, false, {}, "Not a regular file"},
      {home.path("missing.jpg"), 100, false, {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    const ResultOr<QByteArray> r = ReadRegularFile(c.path, c.limit);
    EXPECT_EQ(r.ok(), c.ok) << c.path.toStdString();
    EXPECT_EQ(r ? *r : QByteArray(), c.data) << c.path.toStdString();
    EXPECT_EQ(r.message(), c.error) << c.path.toStdString();
  }

  // The head of a file is cut at the limit; of a pipe it is still refused.
  EXPECT_EQ(ReadRegularFileHead(small, 4).value(), "0123");
  EXPECT_FALSE(ReadRegularFileHead(pipe, 4).ok());
  EXPECT_EQ(FileTooLargeText(256LL << 20), "The file is larger than 256 MB");
}

// Files under /proc report a size of 0 and still have content, and some fail
// their read: a file is read to its end, not to its reported size, and a read
// error is a failure rather than an empty file. The limits still hold.
TEST(RegularFile, ReadsToTheEndAndReportsReadErrors) {
  struct Case {
    const char* path;
    qint64 limit;
    bool whole;
    bool ok;
    QByteArray start;
    QString error;
    int systemError;
  } cases[] = {
      {"/proc/self/status", 1 << 20, true, true, "Name:", {}, 0},
      {"/proc/self/status", 5, false, true, "Name:", {}, 0},
      {"/proc/self/status", 16, true, false, {}, "The file is larger than 16 bytes", 0},
      {"/proc/self/mem", 1 << 20, true, false, {}, "Input/output error", EIO},
      {"/proc/self/mem", 1 << 20, false, false, {}, "Input/output error", EIO},
  };
  for (const Case& c : cases) {
    const ResultOr<QByteArray> r = c.whole ? ReadRegularFile(c.path, c.limit) : ReadRegularFileHead(c.path, c.limit);
    const std::string what = std::string(c.path) + " " + std::to_string(c.limit);
    ASSERT_EQ(r.ok(), c.ok) << what << " " << r.message().toStdString();
    if (c.ok) {
      EXPECT_TRUE(r->startsWith(c.start)) << what;
      EXPECT_LE(r->size(), c.limit) << what;
      if (c.whole) {
        EXPECT_GT(r->size(), 100) << what;
      }
    } else {
      EXPECT_EQ(r.message(), c.error) << what;
      EXPECT_EQ(r.error().systemError(), c.systemError) << what;
    }
  }

  // A regular file of exactly the limit is whole; one byte more is too large.
  TempHome home;
  const QString exact = home.WriteFile("exact.txt", QByteArray(70000, 'x'));
  EXPECT_EQ(ReadRegularFile(exact, 70000).value().size(), 70000);
  EXPECT_EQ(ReadRegularFile(exact, 69999).message(), "The file is larger than 69999 bytes");
}
