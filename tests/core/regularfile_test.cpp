#include <gtest/gtest.h>

#include <sys/stat.h>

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
