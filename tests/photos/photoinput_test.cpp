#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/cli/cli.h"
#include "core/batchlog.h"
#include "core/scriptedprompts.h"
#include "imaging/jpegcodec.h"
#include "photofixtures.h"
#include "photos/photorename.h"
#include "photos/photoresize.h"
#include "support/testsupport.h"

// Photo files the jobs must refuse without hanging, filling memory or
// touching anything: pipes and devices under a photo's name, and headers
// claiming sizes the data cannot hold.

using namespace photofix;

namespace {

ResizeOptions Half() {
  ResizeOptions o;
  o.wPerc = 50;
  return o;
}

}  // namespace

TEST(PhotoInput, PipesAndDevicesAreRefusedByEveryPhotoJob) {
  Folder f;
  const QString pipe = f.AddPipe("x.jpg");
  const QString zero = f.AddLink("z.jpg", "/dev/zero");
  const QStringList before = f.Entries();

  for (const QString& path : {pipe, zero}) {
    EXPECT_EQ(ResizeOnePhoto(path, Half()).message(), "Unable to resize photo - Not a regular file")
        << path.toStdString();
    EXPECT_EQ(CreateOneThumbnail(path, Half()).message(), "Unable to create thumbnail - Not a regular file")
        << path.toStdString();
    EXPECT_EQ(GetPhotoDate(path), -1) << path.toStdString();
  }

  // Renaming by name copies each photo to its back-up first: that copy is
  // refused, and a photo that was not backed up is not renamed.
  QStringList lines{pipe, zero};
  BatchLog log;
  RenameOptions o;
  EXPECT_EQ(RunRenameInSequence(lines, o, log, {}).done, 0);
  EXPECT_EQ(log.lines(), QStringList({"• " + pipe + ": Unable to create backup of file - Not a regular file.",
                                      "• " + zero + ": Unable to create backup of file - Not a regular file."}));
  o.byDate = true;
  log.Clear();
  EXPECT_EQ(RunRenameInSequence(lines, o, log, {}).done, 0);
  EXPECT_EQ(log.lines(), QStringList("• " + pipe + ": Unable to sort photos - Cannot determine the file date."));

  EXPECT_EQ(lines, QStringList({pipe, zero}));
  EXPECT_EQ(f.Entries(), before);
}

TEST(PhotoInput, SizesBeyondTheDecodeLimitsAreRefusedBeforeDecoding) {
  Folder f;
  const QByteArray small = Jpeg(Pattern(16, 16));
  struct Case {
    int width, height;
    QString message;
  } cases[] = {
      {46000, 46000, "The photo is too large to be read: 46000 x 46000 pixels (at most 300 megapixels)"},
      {12000, 12000,
       QString("The photo is damaged: its header claims 12000 x 12000 pixels, more than its %1 bytes can hold")
           .arg(small.size())},
  };
  for (const Case& c : cases) {
    const QByteArray claimed = WithClaimedSize(small, c.width, c.height);
    ASSERT_FALSE(claimed.isEmpty());
    const JpegDecodeResult head = JpegReadSize(claimed);
    EXPECT_EQ(head.error, JpegError::TooLarge);
    EXPECT_EQ(head.message, c.message);
    EXPECT_EQ(JpegDecode(claimed).error, JpegError::TooLarge);
    EXPECT_TRUE(JpegDecode(claimed).image.isNull());

    const QString path = f.Add("big.jpg", claimed);
    EXPECT_EQ(ResizeOnePhoto(path, Half()).message(), "Unable to resize photo - " + c.message);
    EXPECT_EQ(CreateOneThumbnail(path, Half()).message(), "Unable to create thumbnail - " + c.message);
    EXPECT_EQ(ReadBytes(path), claimed);
    EXPECT_EQ(f.Entries(), QStringList("big.jpg"));
  }

  // A large size is fine when the data can hold it.
  const QByteArray plausible = WithClaimedSize(small + QByteArray(70'000, '\0'), 8000, 8500);
  EXPECT_EQ(JpegReadSize(plausible).error, JpegError::None);
}

// A thumbnail may replace an earlier thumbnail, never a photo: not its own,
// not another of the run, not an unrelated file beside it, and it never goes
// outside the photo's folder or its sub-folder.
TEST(ThumbnailPlace, ThumbnailsNeverReplacePhotosOrLeaveTheFolder) {
  const QByteArray photo = PhotoWithMetadata(80, 60);
  const QByteArray other = PhotoWithMetadata(64, 48);
  struct Case {
    const char* what;
    bool addFolder;
    QString folder;
    bool addText;
    bool after;
    QString text;
    QStringList runNames;  // photos of the run, in sub/
    QString reason;        // for sub/a.jpg
  } cases[] = {
      {"dot", true, ".", false, true, "", {"a.jpg"}, "Thumbnail creation skipped - " + SubFolderRefusedMessage()},
      {"dot slash",
       true,
       "./",
       false,
       true,
       "",
       {"a.jpg"},
       "Thumbnail creation skipped - " + SubFolderRefusedMessage()},
      {"parent", true, " .. ", false, true, "", {"a.jpg"}, "Thumbnail creation skipped - " + SubFolderRefusedMessage()},
      {"unrelated file",
       false,
       "",
       true,
       false,
       "x",
       {"a.jpg"},
       "Thumbnail creation skipped - %1/sub/xa.jpg is there and is not an earlier thumbnail of this photo."},
      {"photo of the run",
       false,
       "",
       true,
       false,
       "x",
       {"a.jpg", "xa.jpg"},
       "Thumbnail creation skipped - %1/sub/xa.jpg is a photo of this run and is not replaced."},
      {"link out",
       true,
       "out",
       false,
       true,
       "",
       {"a.jpg"},
       "Thumbnail creation skipped - The thumbnail's folder %1/elsewhere is not inside the photo's folder."},
  };
  for (const Case& c : cases) {
    QTemporaryDir root;
    const QString r = QDir(root.path()).canonicalPath();
    QDir().mkpath(r + "/sub");
    QDir().mkpath(r + "/elsewhere");
    WriteBytes(r + "/a.jpg", other);  // a photo of the parent folder
    WriteBytes(r + "/sub/xa.jpg", other);
    ASSERT_TRUE(QFile::link(r + "/elsewhere", r + "/sub/out"));
    QStringList lines;
    for (const QString& n : c.runNames) {
      if (n == "a.jpg") WriteBytes(r + "/sub/a.jpg", photo);
      lines << r + "/sub/" + n;
    }
    ResizeOptions o = Half();
    o.thumbAddFolder = c.addFolder;
    o.thumbFolder = c.folder;
    o.thumbAddText = c.addText;
    o.thumbAfter = c.after;
    o.thumbText = c.text;
    BatchLog log;
    RunCreateThumbnails(lines, o, log, {});
    const QString expected = "• " + r + "/sub/a.jpg: " + (c.reason.contains("%1") ? c.reason.arg(r) : c.reason);
    EXPECT_TRUE(log.lines().contains(expected)) << c.what << "\n" << log.lines().join("\n").toStdString();
    EXPECT_EQ(ReadBytes(r + "/sub/a.jpg"), photo) << c.what;
    EXPECT_EQ(ReadBytes(r + "/a.jpg"), other) << c.what;
    EXPECT_EQ(ReadBytes(r + "/sub/xa.jpg"), other) << c.what;
    EXPECT_TRUE(QDir(r + "/elsewhere").isEmpty()) << c.what;
  }

  // The window and the command line refuse such a folder before starting.
  ScriptedPrompts prompts;
  ResizeOptions o = Half();
  o.thumbFolder = "./";
  EXPECT_EQ(CheckThumbnailStart(1, o, prompts), ThumbnailStart::FixSubFolder);
  EXPECT_EQ(prompts.lastText(), SubFolderRefusedMessage());
}

TEST(ThumbnailPlace, EarlierThumbnailsAreReplacedAndRelativeNamesWork) {
  TempTrash trash;  // replaced thumbnails go there
  TempHome home;
  const QString a = home.WriteFile("p/a.jpg", PhotoWithMetadata(80, 60));
  // Beside the photo, a second run replaces the first run's thumbnail.
  ResizeOptions o = Half();
  o.thumbAddFolder = false;
  o.thumbAddText = true;
  o.thumbText = "_t";
  EXPECT_EQ(CreateOneThumbnail(a, o).message(), "");
  EXPECT_EQ(CreateOneThumbnail(a, o).message(), "");
  EXPECT_EQ(QImage(home.path("p/a_t.jpg")).size(), QSize(40, 30));
  // In the sub-folder any earlier file of the name is a thumbnail.
  o.thumbAddFolder = true;
  home.WriteFile("p/Thumbnails/a_t.jpg", "an earlier thumbnail");
  EXPECT_EQ(CreateOneThumbnail(a, o).message(), "");
  EXPECT_EQ(QImage(home.path("p/Thumbnails/a_t.jpg")).size(), QSize(40, 30));

  // A file where the sub-folder would go: the message names the cause.
  home.WriteFile("p/Small", "not a folder");
  o.thumbFolder = "Small";
  EXPECT_EQ(CreateOneThumbnail(a, o).message(),
            "Unable to create thumbnail - Unable to create folder " + home.path("p/Small") + " - Not a directory");

  // A file name without a folder is in the current folder.
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(home.path("p")));
  const int rc = RunCli(
      {"photos", "thumbs", "--percent", "25", "--keep-aspect", "--text", "_s", "--after", "--no-folder", "a.jpg"});
  QDir::setCurrent(cwd);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(QImage(home.path("p/a_s.jpg")).size(), QSize(20, 15));
}
