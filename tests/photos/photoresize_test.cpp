/*
 * Exercises photo resizing and thumbnail creation: working out a target size, taking JPEG metadata
 * segments out of one stream and putting them into another, resizing a photo in place with a
 * back-up, and creating thumbnails beside or below the photo. Resized files get the original's
 * metadata segments back byte for byte, except that EXIF carries the new pixel sizes. Each reason
 * a photo is skipped or fails is checked to leave the file's bytes unchanged. List jobs work on
 * several photos at once yet log in list order, and thumbnails made again replace earlier ones by
 * moving them to the trash.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>

#include "core/batchlog.h"
#include "core/fileops.h"
#include "core/scriptedprompts.h"
#include "photofixtures.h"
#include "photos/jpegsegments.h"
#include "photos/photoexif.h"
#include "photos/photoresize.h"
#include "support/testsupport.h"

using namespace photofix;

namespace {

// Builds a pixel box. The photo keeps its aspect ratio inside the box unless aspect is false.
ResizeOptions Pixels(int w, int h, bool aspect = true) {
  ResizeOptions o;
  o.percent = false;
  o.wPx = w;
  o.hPx = h;
  o.keepAspect = aspect;
  return o;
}

// Leaves percent at its default, which these tests rely on being percent mode, and leaves the
// pixel box fields untouched.
ResizeOptions Percent(double w, double h, bool aspect) {
  ResizeOptions o;
  o.wPerc = w;
  o.hPerc = h;
  o.keepAspect = aspect;
  return o;
}

// The metadata segments of a file other than EXIF (which gets new sizes).
QList<QByteArray> NonExifSegments(const QByteArray& jpeg) {
  QList<QByteArray> out;
  for (const QByteArray& s : ExtractMetadataSegments(jpeg).items)
    if (!(uchar(s[1]) == 0xE1 && s.mid(4, 6) == QByteArray("Exif\0\0", 6))) out.append(s);
  return out;
}

// An unreadable file gives an empty QImage, whose size is 0 x 0.
QSize SizeOf(const QString& path) { return QImage(path).size(); }

}  // namespace

TEST(ComputeTargetSize, PercentAndPixelBoxes) {
  // Each case holds the options, the source width and height, the expected width and height, and
  // whether the result equals the source.
  struct Case {
    ResizeOptions o;
    int w, h;
    int wt, ht;
    bool same;
  } cases[] = {
      {Percent(50, 10, true), 4000, 3000, 2000, 1500, false}, {Percent(50, 10, false), 4000, 3000, 2000, 300, false},
      {Percent(33.33, 50, false), 100, 3, 33, 2, false},  // 1.5 rounds away from zero
      {Pixels(1920, 1080), 4000, 3000, 1440, 1080, false},    {Pixels(1920, 1080), 3000, 4000, 810, 1080, false},
      {Pixels(1920, 1080), 1920, 1080, 1920, 1080, true},     {Pixels(2400, 1080), 1920, 1080, 1920, 1080, true},
      {Pixels(1600, 1200), 800, 600, 1600, 1200, false},      {Pixels(800, 600, false), 800, 600, 800, 600, true},
      {Pixels(801, 600, false), 800, 600, 801, 600, false},   {Percent(1, 1, true), 40, 30, 0, 0, false},
  };
  // With aspect kept, only the width percent counts: 50% of 4000 x 3000 is 2000 x 1500, while
  // without aspect the height uses 10% and gives 300. A box scales by the smaller ratio, so
  // 1080/3000 = 0.36 gives 1440 x 1080. A box may also enlarge, as 800 x 600 into 1600 x 1200
  // shows. 1% of 40 x 30 gives 0 x 0, which is not flagged as the same size.
  for (const Case& c : cases) {
    const TargetSize t = ComputeTargetSize(c.o, c.w, c.h);
    EXPECT_EQ(t.width, c.wt) << c.w << "x" << c.h;
    EXPECT_EQ(t.height, c.ht) << c.w << "x" << c.h;
    EXPECT_EQ(t.sameSize, c.same) << c.w << "x" << c.h;
  }
}

TEST(JpegSegments, CarriesEveryMetadataSegmentByteForByte) {
  const QByteArray photo = PhotoWithMetadata(64, 48, QDateTime(QDate(2020, 2, 2), QTime(2, 2)));
  const JpegSegments src = ExtractMetadataSegments(photo);
  ASSERT_TRUE(src.ok);
  QList<uchar> markers;
  // Each item is a whole segment with its marker, so s[1] is the marker byte.
  for (const QByteArray& s : src.items) markers.append(uchar(s[1]));
  EXPECT_TRUE(markers.contains(0xE1));  // EXIF and XMP
  EXPECT_TRUE(markers.contains(0xE2));  // ICC
  EXPECT_TRUE(markers.contains(0xED));  // IPTC
  EXPECT_TRUE(markers.contains(0xFE));  // comment

  const QByteArray fresh = Jpeg(Pattern(16, 12));
  // The segments are put into a fresh JPEG. Reading them back gives the same bytes in the same
  // order, and the picture still decodes at its own 16 x 12 size.
  const QByteArray joined = InjectMetadataSegments(fresh, src.items);
  EXPECT_EQ(ExtractMetadataSegments(joined).items, src.items);
  EXPECT_EQ(QImage::fromData(joined).size(), QSize(16, 12));
}

TEST(JpegSegments, BrokenStreamsAreRejectedWithoutReadingPastTheEnd) {
  const QByteArray good = PhotoWithMetadata(16, 16);
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("\xFF\xD8", 2),
      good.left(30),                                  // cut inside a segment
      QByteArray("\xFF\xD8\xFF\xE1\x00\x01", 6),      // length below 2
      QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF\x00", 7),  // length past the end
      QByteArray("\xFF\xD8\x00\x00", 4),              // no marker
      QByteArray("GIF89a........"),
  };
  for (const QByteArray& c : cases) {
    EXPECT_FALSE(ExtractMetadataSegments(c).ok) << c.toHex().toStdString();
    // The injected item is a well-formed comment segment whose length 3 covers the two length
    // bytes and one 'x', so an empty result can come only from the broken stream.
    EXPECT_TRUE(InjectMetadataSegments(c, {QByteArray("\xFF\xFE\x00\x03x", 5)}).isEmpty());
  }
}

TEST(ResizePhoto, ReplacesThePhotoKeepingMetadataAndABackup) {
  Folder f;
  const QByteArray original = PhotoWithMetadata(400, 300, QDateTime(QDate(2019, 5, 4), QTime(3, 2, 1)));
  const QString path = f.Add("Beach.jpg", original);
  // An empty message means success.
  EXPECT_EQ(ResizeOnePhoto(path, Percent(50, 50, true)).message(), "");
  const QByteArray resized = ReadBytes(path);
  // 50% of 400 x 300 gives 200 x 150, and the back-up holds the original bytes.
  EXPECT_EQ(SizeOf(path), QSize(200, 150));
  EXPECT_EQ(ReadBytes(f.Path("Backup/Beach.jpg")), original);
  EXPECT_EQ(NonExifSegments(resized), NonExifSegments(original));
  // The EXIF block keeps its bytes; only the two pixel dimensions change.
  auto exifOf = [](const QByteArray& jpeg) {
    for (const QByteArray& s : ExtractMetadataSegments(jpeg).items)
      if (s.mid(4, 6) == QByteArray("Exif\0\0", 6)) return s;
    return QByteArray();
  };
  const QByteArray before = exifOf(original), after = exifOf(resized);
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (int i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  // Up to eight bytes may differ: the two dimension values, at most four bytes each.
  EXPECT_LE(changed, 8);
  const ExifDimensions dims = ReadExifPixelDimensions(resized);
  EXPECT_EQ(dims.width, 200);
  EXPECT_EQ(dims.height, 150);
  EXPECT_EQ(ReadExifDateTimeOriginal(path).original, QDateTime(QDate(2019, 5, 4), QTime(3, 2, 1)));
  // No temporary working file is left in the folder.
  EXPECT_FALSE(QDir(f.dir.path()).entryList(QDir::Files).join(",").contains("tmp"));

  // Resampled, not just re-encoded: the left edge stays dark, the right light.
  const QImage img(path);
  EXPECT_LT(qRed(img.pixel(0, 75)), 20);
  EXPECT_GT(qRed(img.pixel(199, 75)), 235);
}

TEST(ResizePhoto, APhotoStoredOnItsSideFitsTheBoxAsShown) {
  Folder f;
  QByteArray turned = PhotoWithMetadata(80, 60);
  ASSERT_TRUE(WriteMetadataTags(turned, {{"Exif.Image.Orientation", "6"}}, {}, {}));
  const QString path = f.Add("portrait.jpg", turned);
  ResizeOptions o = Pixels(60, 40);
  o.backup = false;
  // Shown 60 x 80, fitted into 60 x 40: 30 x 40 shown, 40 x 30 stored.
  EXPECT_EQ(ResizeOnePhoto(path, o).message(), "");
  EXPECT_EQ(SizeOf(path), QSize(40, 30));
  // The orientation tag is kept, so the stored 40 x 30 picture is still shown turned.
  EXPECT_EQ(ReadExifPixelDimensions(ReadBytes(path)).orientation, 6);
}

TEST(ResizePhoto, SkipsAndFailuresLeaveThePhotoAlone) {
  Folder f;
  const QByteArray photo = PhotoWithMetadata(40, 30);
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    Pattern(40, 30).save(&b, "PNG");
  }
  struct Case {
    QString name;
    QByteArray data;
    ResizeOptions o;
    QString reason;
  } cases[] = {
      {"pic.png", png, Percent(50, 50, true), "Unable to resize photo - Only JPG images are supported."},
      {"pic.tif", photo, Percent(50, 50, true), "Unable to resize photo - Only JPG images are supported."},
      {"text.jpg", "hello", Percent(50, 50, true), "Unable to resize photo - The photo is not a supported JPEG image."},
      {"png.JPEG", png, Percent(50, 50, true), "Unable to resize photo - The photo is not a supported JPEG image."},
      {"tiny.jpg", photo, Percent(1, 1, true),
       "Photo resizing skipped - The resized photo will have a width and/or height of 0 pixels."},
      {"same.jpg", photo, Pixels(40, 30), "File skipped - resized image will be the same same as the original."},
      {"cut.jpg", photo.left(200), Percent(50, 50, true),
       "Photo resizing skipped - The original photo has a width and/or height of 0 pixels."},
  };
  // The name is checked before the content. pic.tif holds a real JPEG but is refused by its name,
  // while png.JPEG passes the name check and fails on its content. A JPEG cut at 200 bytes yields
  // no picture size, and 40 x 30 in a 40 x 30 box is skipped as the same size.
  for (const Case& c : cases) {
    const QString path = f.Add(c.name, c.data);
    const QString reason = ResizeOnePhoto(path, c.o).message();
    EXPECT_EQ(reason, c.reason) << c.name.toStdString();
    EXPECT_EQ(ReadBytes(path), c.data) << c.name.toStdString();
  }
  // None of these cases made a back-up, so the Backup folder was never created.
  EXPECT_FALSE(QDir(f.Path("Backup")).exists());
}

TEST(ResizePhoto, FailedBackupOrReadOnlyPhotoIsNotTouched) {
  Folder f;
  const QByteArray photo = PhotoWithMetadata(40, 30);
  const QString path = f.Add("a.jpg", photo);
  f.Add("Backup", "a file where the back-up folder would go");
  // A plain file named Backup blocks the back-up folder. The resize stops with ENOTDIR and the
  // photo is unchanged.
  const Result noBackup = ResizeOnePhoto(path, Percent(50, 50, true));
  EXPECT_EQ(noBackup.message(), "Unable to create backup of file - Not a directory.");
  EXPECT_EQ(noBackup.systemError(), ENOTDIR);
  EXPECT_EQ(ReadBytes(path), photo);

  QFile::remove(f.Path("Backup"));
  const QString locked = f.Add("locked.jpg", photo);
  ASSERT_TRUE(SetReadOnly(locked, true).ok());
  // A read-only photo is refused with a Permission error, and no back-up of it remains.
  const Result refused = ResizeOnePhoto(locked, Percent(50, 50, true));
  EXPECT_EQ(refused.message(), "Unable to resize photo - Permission denied");
  EXPECT_EQ(refused.kind(), ErrorKind::Permission);
  EXPECT_EQ(ReadBytes(locked), photo);
  EXPECT_FALSE(QFile::exists(f.Path("Backup/locked.jpg")));
}

TEST(ResizePhoto, EveryEarlierVersionIsKept) {
  Folder f;
  const QByteArray original = PhotoWithMetadata(80, 60);
  const QString path = f.Add("a.jpg", original);
  // Three halvings go 80 x 60, 40 x 30, 20 x 15, 10 x 7. The first back-up keeps the plain name
  // and later ones get _2 and _3, each holding the version from before its resize.
  EXPECT_EQ(ResizeOnePhoto(path, Percent(50, 50, true)).message(), "");
  const QByteArray first = ReadBytes(path);
  EXPECT_EQ(ResizeOnePhoto(path, Percent(50, 50, true)).message(), "");
  EXPECT_EQ(ResizeOnePhoto(path, Percent(50, 50, true)).message(), "");
  EXPECT_EQ(SizeOf(path), QSize(10, 7));
  EXPECT_EQ(ReadBytes(f.Path("Backup/a.jpg")), original);
  EXPECT_EQ(ReadBytes(f.Path("Backup/a_2.jpg")), first);
  EXPECT_EQ(SizeOf(f.Path("Backup/a_3.jpg")), QSize(20, 15));
}

// Names up to the system's 255-byte limit work: working copies and back-ups
// never lengthen the name beyond it.
TEST(ResizePhoto, NamesNearTheLengthLimit) {
  Folder f;
  const QByteArray photo = PhotoWithMetadata(40, 30);
  // The lengths are of the whole name including ".jpg", so 255 is the limit itself.
  for (int length : {243, 251, 255}) {
    const QString name = QString(length - 4, u'n') + ".jpg";
    const QString path = f.Add(name, photo);
    EXPECT_EQ(ResizeOnePhoto(path, Percent(50, 50, true)).message(), "") << length;
    EXPECT_EQ(SizeOf(path), QSize(20, 15)) << length;
    EXPECT_EQ(ReadBytes(f.Path("Backup/" + name)), photo) << length;
    ResizeOptions thumbs = Percent(50, 50, true);
    // The thumbnail is made from the already resized 20 x 15 photo, so 50% gives 10 x 7 in the
    // default Thumbnails folder.
    EXPECT_EQ(CreateOneThumbnail(path, thumbs).message(), "") << length;
    EXPECT_EQ(SizeOf(f.Path("Thumbnails/" + name)), QSize(10, 7)) << length;
  }
  // No working copy is left behind.
  EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Hidden | QDir::Files).size(), 3);
}

TEST(Thumbnails, NamesFoldersAndSameSizeCopies) {
  Folder f;
  const QByteArray photo = PhotoWithMetadata(80, 60);
  const QString path = f.Add("Beach.jpg", photo);

  ResizeOptions o = Pixels(40, 40);
  o.thumbAddFolder = false;
  o.thumbAddText = true;
  o.thumbText = " _tmb ";
  // The added text is trimmed of spaces. It goes after the base name, or before it once thumbAfter
  // is off.
  EXPECT_EQ(ThumbnailPath(path, o), f.Path("Beach_tmb.jpg"));
  o.thumbAfter = false;
  EXPECT_EQ(ThumbnailPath(path, o), f.Path("_tmbBeach.jpg"));
  o.thumbAddText = false;
  // With neither text nor folder, the thumbnail path equals the photo's path, so creation is
  // skipped.
  EXPECT_EQ(CreateOneThumbnail(path, o).message(),
            "Thumbnail creation skipped - The Thumbnail's filename and location is the same as the filename and "
            "location of the original file.");

  o.thumbAddFolder = true;
  o.thumbFolder = " Thumbs ";
  // The folder name is trimmed too. The 40 x 40 box fits 80 x 60 to 40 x 30, the metadata segments
  // other than EXIF are copied, EXIF gets width 40, and the photo itself is unchanged.
  EXPECT_EQ(CreateOneThumbnail(path, o).message(), "");
  const QString thumb = f.Path("Thumbs/Beach.jpg");
  EXPECT_EQ(SizeOf(thumb), QSize(40, 30));
  EXPECT_EQ(NonExifSegments(ReadBytes(thumb)), NonExifSegments(photo));
  EXPECT_EQ(ReadExifPixelDimensions(ReadBytes(thumb)).width, 40);
  EXPECT_EQ(ReadBytes(path), photo);

  // Same size: a copy with the EXIF size set; an existing file is not replaced.
  QByteArray stale = photo;
  ASSERT_TRUE(WriteMetadataTags(stale, {{"Exif.Photo.PixelXDimension", "999"}}, {}, {}));
  const QString second = f.Add("Second.jpg", stale);
  o.thumbFolder = "Same";
  // A box equal to the photo's 80 x 60 size gives a same-size thumbnail.
  const ResizeOptions same = [&] {
    ResizeOptions s = o;
    s.wPx = 80;
    s.hPx = 60;
    return s;
  }();
  // The same-size thumbnail is a copy whose EXIF width is reset from the stale 999 to 80. A second
  // run fails because the copy does not replace an existing file.
  EXPECT_EQ(CreateOneThumbnail(second, same).message(), "");
  EXPECT_EQ(ReadExifPixelDimensions(ReadBytes(f.Path("Same/Second.jpg"))).width, 80);
  EXPECT_TRUE(CreateOneThumbnail(second, same)
                  .message()
                  .startsWith("Thumbnail is the same size os original, but file copy failed - File exists"));
}

TEST(ResizeJobs, StartChecksAndLogLines) {
  ScriptedPrompts p;
  ResizeOptions o;
  // An empty list is refused before anything is asked.
  EXPECT_FALSE(ConfirmResizeStart(0, o, p));
  o.backup = false;
  // With back-ups off a question is shown, and with no answer queued the default No stops the run.
  EXPECT_FALSE(ConfirmResizeStart(3, o, p));
  EXPECT_EQ(p.shown().last().caption, "Resize Photos?");
  o.thumbFolder = "  ";
  // A sub-folder name of only spaces counts as empty.
  EXPECT_EQ(CheckThumbnailStart(3, o, p), ThumbnailStart::FixSubFolder);
  EXPECT_EQ(p.lastText(), "Please specify a name for the Sub-folder or de-select the option.");
  o.thumbAddFolder = false;
  o.thumbAddText = true;
  o.thumbText = "";
  // Turning the folder off moves the check to the added text, which is empty here.
  EXPECT_EQ(CheckThumbnailStart(3, o, p), ThumbnailStart::FixText);
  o.thumbText = "_t";
  EXPECT_EQ(CheckThumbnailStart(3, o, p), ThumbnailStart::Go);

  Folder f;
  const QStringList lines{f.Add("a.jpg", PhotoWithMetadata(40, 30)), " ", f.Path("b.png")};
  BatchLog log;
  // The blank line is skipped without a log line and the PNG is logged by name. a.jpg gets a_t.jpg
  // beside it, since no sub-folder is used.
  const ListJobResult r = RunCreateThumbnails(lines, o, log, {});
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(log.lines(),
            QStringList{"• " + f.Path("b.png") + ": Unable to create thumbnail - Only JPG images are supported."});
  EXPECT_TRUE(QFile::exists(f.Path("a_t.jpg")));
}

// Several photos are worked on at once: log lines still come in list order,
// the progress counts every photo, and a photo named twice (once through a
// link) is resized twice in turn, never by two workers at the same time.
TEST(ResizeJobs, PhotosWorkedOnTogetherReportInListOrder) {
  Folder f;
  QStringList lines;
  QStringList expectedLog;
  // Each good photo is followed by a file that is not a photo, so successes and failures
  // interleave across the workers.
  for (int i = 0; i < 6; ++i) {
    lines << f.Add(QString("p%1.jpg").arg(i), PhotoWithMetadata(80, 60));
    lines << f.Add(QString("bad%1.jpg").arg(i), "not a photo");
  }
  ASSERT_TRUE(QFile::link(f.Path("p0.jpg"), f.Path("link.jpg")));
  // p0.jpg is named three times: directly, through the link, and directly again.
  lines << f.Path("link.jpg") << f.Path("p0.jpg");
  BatchLog log;
  QList<int> progress;
  JobHooks hooks;
  hooks.progress = [&progress](int pos, int) { progress << pos; };
  const ListJobResult r = RunResizePhotos(lines, Percent(50, 50, true), log, hooks);
  // There are eight successes: the six photos plus the two extra entries for p0.jpg. The six
  // failures are logged in list order, and progress is reported once per line, 14 times in all.
  EXPECT_EQ(r.done, 8);
  ASSERT_EQ(log.lines().size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(log.lines().at(i).startsWith("• " + f.Path(QString("bad%1.jpg").arg(i))));
  EXPECT_EQ(progress.size(), 14);
  EXPECT_EQ(progress.last(), 14);
  // The resize through the link changes p0.jpg itself, so the photo is halved three times in list
  // order: 80 x 60, 40 x 30, 20 x 15, 10 x 7. The back-up made through the link keeps the link's
  // name and holds 40 x 30. The third pass backs up 20 x 15 as p0_2.
  EXPECT_EQ(SizeOf(f.Path("p0.jpg")), QSize(10, 7));
  EXPECT_EQ(SizeOf(f.Path("Backup/link.jpg")), QSize(40, 30));
  EXPECT_EQ(SizeOf(f.Path("Backup/p0_2.jpg")), QSize(20, 15));
  EXPECT_EQ(SizeOf(f.Path("p5.jpg")), QSize(40, 30));
}

TEST(ResizePhoto, DamagedPhotosAreReportedOrResizedNeverHalfWritten) {
  // Cut and corrupted copies of a photo with full metadata: each one either
  // fails with the photo untouched, or ends as a readable photo of the new size.
  Folder f;
  const QByteArray photo = PhotoWithMetadata(48, 32);
  ResizeOptions o = Percent(50, 50, true);
  o.backup = false;
  quint32 seed = 7;
  for (int i = 0; i < 150; ++i) {
    QByteArray damaged = photo;
    // A fixed linear congruential step makes the same damage on every run.
    seed = seed * 1664525u + 1013904223u;
    const int at = int(seed % quint32(photo.size()));
    // Every third copy is cut at the chosen byte. The rest have that one byte XORed with a value
    // from 1 to 255, so the byte always changes.
    if (i % 3 == 0)
      damaged.truncate(at);
    else
      damaged[at] = char(damaged[at] ^ char(1 + (seed >> 24) % 255));
    const QString path = f.Add(QString("d%1.jpg").arg(i), damaged);
    const QString reason = ResizeOnePhoto(path, o).message();
    // A failure must leave the bytes exactly as written. A success must give a readable 24 x 16
    // picture, half of 48 x 32.
    if (!reason.isEmpty())
      EXPECT_EQ(ReadBytes(path), damaged) << i;
    else
      EXPECT_EQ(QImage(path).size(), QSize(24, 16)) << i;
  }
}

TEST(ResizePhoto, AGreyPhotoStaysGreyWithItsProfile) {
  Folder f;
  QImage grey = Pattern(40, 30).convertToFormat(QImage::Format_Grayscale8);
  QByteArray greyJpeg = Jpeg(grey);
  // The grey JPEG gets metadata including an ICC profile, so the test checks that the resize
  // neither turns the picture to colour nor drops those segments.
  ASSERT_TRUE(WriteMetadataTags(greyJpeg, {{"Exif.Image.Make", "Scanner"}}, IccProfile(), "grey"));
  const QString g = f.Add("grey.jpg", greyJpeg);
  EXPECT_EQ(ResizeOnePhoto(g, Percent(50, 50, true)).message(), "");
  const QByteArray out = ReadBytes(g);
  EXPECT_TRUE(QImage::fromData(out).isGrayscale());
  EXPECT_EQ(NonExifSegments(out), NonExifSegments(greyJpeg));
}

// Thumbnails made again at another size replace the earlier ones, which go to
// the desktop trash and are named at the end of the run. A file that is not
// an earlier thumbnail of the photo stays where it is, and so does an earlier
// thumbnail the trash cannot take.
TEST(Thumbnails, MadeAgainAtAnotherSizeTheEarlierOnesGoToTheTrash) {
  // The test uses its own trash. TrashedFile reads what was moved there, and Break makes later
  // moves fail.
  TempTrash trash;
  Folder f;
  const QString beach = f.Add("Beach.jpg", PhotoWithMetadata(80, 60));
  ResizeOptions o = Pixels(40, 40);
  o.thumbAddFolder = false;
  o.thumbAddText = true;
  o.thumbText = "_tmb";
  const QString thumb = f.Path("Beach_tmb.jpg");
  // The first run writes a 40 x 30 thumbnail as Beach_tmb.jpg beside the photo.
  ASSERT_EQ(CreateOneThumbnail(beach, o).message(), "");
  const QByteArray first = ReadBytes(thumb);

  BatchLog log;
  QStringList trashed;
  ResizeOptions smaller = o;
  smaller.wPx = smaller.hPx = 20;
  // The trashed list collects each earlier thumbnail moved to the trash during the run, for the
  // report.
  const ListJobResult r = RunCreateThumbnails({beach}, smaller, log, {}, &trashed);
  EXPECT_EQ(r.done, 1);
  EXPECT_TRUE(log.isEmpty()) << log.lines().join("\n").toStdString();
  EXPECT_EQ(SizeOf(thumb), QSize(20, 15));
  EXPECT_EQ(ReadBytes(trash.TrashedFile("Beach_tmb.jpg")), first);
  EXPECT_EQ(trashed, QStringList{thumb});
  ScriptedPrompts prompts;
  // The report shows the success message and then a second message naming each trashed thumbnail,
  // with "\n\r" pairs between the parts.
  ShowThumbnailReport(log, prompts, false, trashed);
  ASSERT_EQ(prompts.shown().size(), 2);
  EXPECT_EQ(prompts.shown().at(0).text, "Thumbnail creation completed successfully");
  EXPECT_EQ(prompts.shown().at(1).text, "The following earlier thumbnail was replaced and moved to the trash:\n\r\n\r" +
                                            thumb + "\n\r\n\rIt can be restored from the desktop's trash.");
  EXPECT_EQ(prompts.shown().at(1).caption, "Thumbnail creation results");

  // What else may lie at the thumbnail's place beside the photo.
  const QImage photoPicture(beach);
  const QString notThumbnail =
      "Thumbnail creation skipped - " + thumb + " is there and is not an earlier thumbnail of this photo.";
  struct Case {
    const char* what;
    QByteArray there;
    int box;  // the run's pixel box
    QString reason;
    QSize after;  // of the file at the place after the run
  } cases[] = {
      {"the photo at another size, low quality", Jpeg(photoPicture.scaled(60, 45), 30), 40, "", QSize(40, 30)},
      {"the photo's own picture", Jpeg(photoPicture), 40, "", QSize(40, 30)},
      {"any JPEG of this run's size (enlarged)", Jpeg(Pattern(160, 120).mirrored()), 160, "", QSize(160, 120)},
      {"a similar but other picture", Jpeg(Pattern(60, 60)), 40, notThumbnail, QSize(60, 60)},
      {"the photo upside down", Jpeg(photoPicture.mirrored()), 40, notThumbnail, QSize(80, 60)},
      {"JPEG wider than the photo", Jpeg(Pattern(81, 20)), 40, notThumbnail, QSize(81, 20)},
      {"JPEG taller than the photo", Jpeg(Pattern(20, 61)), 40, notThumbnail, QSize(20, 61)},
      {"text", "my notes", 40, notThumbnail, QSize(0, 0)},
      {"damaged JPEG head", QByteArray("\xFF\xD8\xFF\xC0\x00\x02", 6), 40, notThumbnail, QSize(0, 0)},
  };
  // The file at the thumbnail's place is accepted as an earlier thumbnail when it shows this photo
  // at another size or is a JPEG of exactly this run's output size. A different picture, the
  // mirrored photo, a JPEG wider or taller than the photo, text or a damaged head is refused and
  // left in place.
  for (const Case& c : cases) {
    WriteBytes(thumb, c.there);
    ResizeOptions run = o;
    run.wPx = run.hPx = c.box;
    QString moved;
    // moved receives the path of the file sent to the trash and stays empty when nothing was
    // moved.
    EXPECT_EQ(CreateOneThumbnail(beach, run, {}, &moved).message(), c.reason) << c.what;
    EXPECT_EQ(SizeOf(thumb), c.after) << c.what;
    if (c.reason.isEmpty()) {
      EXPECT_EQ(moved, thumb) << c.what;
    } else {
      EXPECT_EQ(ReadBytes(thumb), c.there) << c.what;
      EXPECT_TRUE(moved.isEmpty()) << c.what;
    }
  }

  // In the sub-folder every earlier file of the name is a thumbnail: it goes
  // to the trash too.
  ResizeOptions sub = o;
  sub.thumbAddText = false;
  sub.thumbAddFolder = true;
  sub.thumbFolder = "Thumbnails";
  ASSERT_TRUE(QDir().mkpath(f.Path("Thumbnails")));
  WriteBytes(f.Path("Thumbnails/Beach.jpg"), "an earlier thumbnail");
  QString moved;
  // In the sub-folder even a text file is taken as an earlier thumbnail and moved to the trash.
  EXPECT_EQ(CreateOneThumbnail(beach, sub, {}, &moved).message(), "");
  EXPECT_EQ(moved, f.Path("Thumbnails/Beach.jpg"));
  EXPECT_EQ(ReadBytes(trash.TrashedFile("Beach.jpg")), "an earlier thumbnail");

  // Without a trash the earlier thumbnail stays and no new one is written.
  trash.Break();
  WriteBytes(thumb, first);
  const QByteArray earlier = ReadBytes(thumb);
  const Result refused = CreateOneThumbnail(beach, o);
  // The brackets carry the reason the move to the trash failed.
  EXPECT_TRUE(refused.message().startsWith("Thumbnail creation skipped - The earlier thumbnail " + thumb +
                                           " could not be moved to the trash ("))
      << refused.message().toStdString();
  EXPECT_TRUE(refused.message().endsWith("), so it was not replaced."));
  EXPECT_EQ(ReadBytes(thumb), earlier);
  // Only the photo and its earlier thumbnail remain, and no working copy, hidden or not, was left.
  EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Hidden | QDir::Files).size(), 2);
}
