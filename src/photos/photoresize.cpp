#include "photos/photoresize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/batchlog.h"
#include "core/fileops.h"
#include "core/listjob.h"
#include "core/prompts.h"
#include "core/regularfile.h"
#include "core/textrules.h"
#include "imaging/jpegcodec.h"
#include "imaging/resample.h"
#include "photos/jpegsegments.h"
#include "photos/photoexif.h"

namespace {

struct JobTexts {
  QString onlyJpg;
  QString zeroOriginal;
  QString zeroTarget;
  QString failPrefix;  // "Unable to resize photo - "
};

const JobTexts& ResizeTexts() {
  static const JobTexts t{
      QStringLiteral("Unable to resize photo - Only JPG images are supported."),
      QStringLiteral("Photo resizing skipped - The original photo has a width and/or height of 0 pixels."),
      QStringLiteral("Photo resizing skipped - The resized photo will have a width and/or height of 0 pixels."),
      QStringLiteral("Unable to resize photo - ")};
  return t;
}

const JobTexts& ThumbTexts() {
  static const JobTexts t{
      QStringLiteral("Unable to create thumbnail - Only JPG images are supported."),
      QStringLiteral("Thumbnail creation skipped - The original photo has a width and/or height of 0 pixels."),
      QStringLiteral("Thumbnail creation skipped - The thumbnail will have a width and/or height of 0 pixels."),
      QStringLiteral("Unable to create thumbnail - ")};
  return t;
}

// A skip or failure whose text is the log line after "• path: ".
Result Skipped(const QString& text) { return Result::Fail(ErrorKind::Refused, text); }

Result NotSupported(const JobTexts& t) {
  return Result::Fail(ErrorKind::Invalid, t.failPrefix + QStringLiteral("The photo is not a supported JPEG image."));
}

Result Failed(const JobTexts& t, const QString& message, ErrorKind kind = ErrorKind::Other) {
  return Result::Fail(kind, t.failPrefix + txt::Trim(message));
}
// The cause keeps its kind and system error; the text gets the job's prefix.
Result Failed(const JobTexts& t, const Result& cause) {
  return Result::Fail(cause.kind(), t.failPrefix + txt::Trim(cause.message()), cause.systemError());
}

bool IsJpegName(const QString& path) {
  const QString ext = txt::UpperAscii(txt::ExtractFileExt(path));
  return ext == QStringLiteral(".JPG") || ext == QStringLiteral(".JPEG");
}

// An APP2 chunk of an ICC colour profile.
bool IsIccChunk(const QByteArray& s) {
  return s.size() >= 18 && uchar(s[1]) == 0xE2 && s.mid(4, 12) == QByteArray("ICC_PROFILE\0", 12);
}

// A photo read and measured, ready to be resampled.
struct SourcePhoto {
  QByteArray data;
  int width = 0;
  int height = 0;
  bool transposed = false;  // shown turned by a quarter (EXIF orientation)
  QList<QByteArray> segments;
};

// The target size of a photo. The size box applies to the photo as it is
// shown, so a photo stored on its side is measured turned; its pixels and
// orientation tag stay as they are.
TargetSize PhotoTarget(const ResizeOptions& o, const SourcePhoto& photo) {
  if (!photo.transposed) return ComputeTargetSize(o, photo.width, photo.height);
  TargetSize t = ComputeTargetSize(o, photo.height, photo.width);
  std::swap(t.width, t.height);
  return t;
}

// No camera writes a JPEG this large; a bigger file is not read into memory.
constexpr qint64 kMaxPhotoFileBytes = 512LL << 20;

// Reads the file and its frame header.
Result LoadPhoto(const QString& path, const JobTexts& t, SourcePhoto& photo) {
  ResultOr<QByteArray> file = ReadRegularFile(path, kMaxPhotoFileBytes);
  if (!file) return Failed(t, file.message(), ErrorKind::Invalid);
  photo.data = std::move(*file);
  const JpegDecodeResult head = JpegReadSize(photo.data);
  if (head.error == JpegError::NotJpeg) return NotSupported(t);
  if (head.error != JpegError::None) return Failed(t, head.message, ErrorKind::Invalid);
  photo.width = head.width;
  photo.height = head.height;
  if (photo.width < 1 || photo.height < 1) return Skipped(t.zeroOriginal);
  const JpegSegments segs = ExtractMetadataSegments(photo.data);
  if (!segs.ok) return Failed(t, QStringLiteral("The photo's segment structure is damaged"), ErrorKind::Invalid);
  photo.segments = segs.items;
  photo.transposed = ReadExifPixelDimensions(photo.data).Transposed();
  return {};
}

// The new JPEG of size wt x ht with the photo's metadata and EXIF size.
Result MakeResized(const SourcePhoto& photo, int wt, int ht, int quality, const JobTexts& t, QByteArray& out) {
  // Decoded and resampled row by row: the photo is never held whole as pixels.
  JpegDecodeResult dec = JpegDecodeResized(photo.data, wt, ht);
  if (dec.error == JpegError::NotJpeg) return NotSupported(t);
  if (dec.error != JpegError::None) return Failed(t, dec.message, ErrorKind::Invalid);
  // A grey photo stays grey, so that a grey colour profile still fits it.
  ResultOr<QByteArray> encoded = JpegEncode(dec.image, quality, dec.grayscale);
  dec.image = QImage();
  if (!encoded) return Failed(t, encoded.message());
  QList<QByteArray> segments = photo.segments;
  // A CMYK photo is written as RGB: its profile describes CMYK data and
  // would make readers show wrong colours.
  if (dec.cmyk) segments.removeIf(IsIccChunk);
  out = InjectMetadataSegments(*encoded, segments);
  if (out.isEmpty()) return Failed(t, QStringLiteral("The metadata could not be added"));
  if (const Result r = SetExifPixelDimensions(out, wt, ht); !r) return Failed(t, r.message());
  return {};
}

Result WriteFile(const QString& path, const QByteArray& data, const JobTexts& t) {
  // Written beside the target and renamed over it only when complete.
  const Result w = WriteFileAtomically(path, data);
  return w.ok() ? w : Failed(t, w);
}

// Photos of a run are independent, so up to kPhotosAtOnce of them are worked
// on at the same time (one decodes while another encodes and writes); the log
// lines, the progress and the stop test stay on the calling thread, in list
// order. A file named twice in the list is never worked on twice at once.
constexpr int kPhotosAtOnce = 4;

// The file a list line names with every link resolved, so that two names of
// one photo compare equal.
QString SameFileKey(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// One photo job over the list's non-blank lines, several photos at once.
// perPhoto gets the photo's index among those lines and its path.
ListJobResult RunOverList(const QStringList& lines, BatchLog& log, const JobHooks& hooks,
                          const std::function<Result(int index, const QString& path)>& perPhoto) {
  PreparePhotoMetadata();
  QStringList paths;
  for (const QString& line : lines) {
    const QString path = txt::Trim(line);
    if (!path.isEmpty()) paths << path;
  }
  ParallelItems spread;
  spread.atOnce = std::clamp(QThread::idealThreadCount(), 1, kPhotosAtOnce);
  spread.key = [&paths](int i) { return SameFileKey(paths.at(i)); };
  return RunListJobInParallel(
      int(paths.size()), hooks, &log, [&paths](int i) { return paths.at(i); },
      [&paths, &perPhoto](int i) { return perPhoto(i, paths.at(i)); }, spread);
}

}  // namespace

TargetSize ComputeTargetSize(const ResizeOptions& o, int w, int h) {
  qint64 wt, ht;
  if (o.percent) {
    const double p = o.keepAspect ? o.wPerc : o.hPerc;
    wt = std::llround(o.wPerc / 100.0 * w);
    ht = std::llround(p / 100.0 * h);
  } else {
    wt = o.wPx;
    ht = o.hPx;
  }
  if (o.keepAspect && w > 0 && h > 0) {
    if (ht * w < wt * h)
      wt = ht * w / h;
    else
      ht = wt * h / w;
  }
  TargetSize t;
  t.width = int(std::clamp<qint64>(wt, 0, INT_MAX));
  t.height = int(std::clamp<qint64>(ht, 0, INT_MAX));
  t.sameSize = o.keepAspect ? ((wt >= w && ht == h) || (wt == w && ht >= h)) : (wt == w && ht == h);
  return t;
}

// The steps resize and thumbnails share: a JPEG name, a readable photo and a
// target of at least one pixel each way.
static Result LoadAndSize(const QString& path, const ResizeOptions& o, const JobTexts& t, SourcePhoto& photo,
                          TargetSize& ts) {
  if (!IsJpegName(path)) return Result::Fail(ErrorKind::Invalid, t.onlyJpg);
  if (Result loaded = LoadPhoto(path, t, photo); !loaded) return loaded;
  ts = PhotoTarget(o, photo);
  if (ts.width < 1 || ts.height < 1) return Skipped(t.zeroTarget);
  return {};
}

Result ResizeOnePhoto(const QString& path, const ResizeOptions& o) {
  const JobTexts& t = ResizeTexts();
  SourcePhoto photo;
  TargetSize ts;
  if (Result r = LoadAndSize(path, o, t, photo, ts); !r) return r;
  if (ts.sameSize)
    return Skipped(QStringLiteral("File skipped - resized image will be the same same as the original."));
  // A write-protected photo stays as it is (and gets no back-up).
  if (IsReadOnly(path)) return Failed(t, Result::FromErrno(EACCES));
  // The new picture is made before the back-up, so a photo that cannot be
  // resized leaves no back-up behind.
  QByteArray out;
  if (Result r = MakeResized(photo, ts.width, ts.height, o.quality, t, out); !r) return r;
  photo = SourcePhoto();  // the file's bytes are not needed any more
  QString backup;
  if (o.backup) {
    ResultOr<QString> made = BackUpPhoto(path);
    if (!made) return made.error();
    backup = *made;
  }
  Result written = WriteFile(path, out, t);
  if (!written && !backup.isEmpty()) (void)DeleteFileAt(backup);
  return written;
}

QString ThumbnailPath(const QString& photoPath, const ResizeOptions& o) {
  QString name = txt::ExtractFileName(photoPath);
  if (o.thumbAddText) {
    const QString text = RemoveIllegalCharsAndTrim(o.thumbText);
    if (o.thumbAfter) {
      const QString ext = txt::ExtractFileExt(name);
      name = name.left(name.size() - ext.size()) + text + ext;
    } else {
      name = text + name;
    }
  }
  QString folder = txt::ExtractFilePath(photoPath);
  if (o.thumbAddFolder) folder += txt::IncludeTrailingSeparator(RemoveIllegalCharsAndTrim(txt::Trim(o.thumbFolder)));
  return folder + name;
}

namespace {

// The sub-folder name as it is used; "." and ".." name no folder of their own.
bool IsUsableSubFolder(const ResizeOptions& o) {
  const QString name = RemoveIllegalCharsAndTrim(txt::Trim(o.thumbFolder));
  return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..");
}

// A path with its folders' links resolved, as far as they exist (a thumbnail
// and its sub-folder may not exist yet). The file itself is not resolved.
QString ResolvedPath(const QString& path) {
  const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  QStringList missing{info.fileName()};
  QString dir = info.path();
  while (!QFileInfo(dir).isDir() && dir != QStringLiteral("/")) {
    missing.prepend(QFileInfo(dir).fileName());
    dir = QFileInfo(dir).path();
  }
  QString base = QFileInfo(dir).canonicalFilePath();
  if (base.isEmpty()) base = dir;
  if (!base.endsWith(u'/')) base += u'/';
  return base + missing.join(u'/');
}

// Whether a picture of w x h shows this photo: the photo resampled to that
// size differs from it by little on average in every channel. A thumbnail at
// a low JPEG quality or made with another filter stays well below the bound;
// another picture, even a similar one, does not.
bool ShowsThisPhoto(const SourcePhoto& photo, const QByteArray& picture, int w, int h) {
  constexpr double kMaxMeanDifference = 8.0;  // of 255, per channel
  const JpegDecodeResult theirs = JpegDecode(picture);
  if (!theirs.ok() || theirs.image.size() != QSize(w, h)) return false;
  const JpegDecodeResult mine = JpegDecodeResized(photo.data, w, h);
  if (!mine.ok()) return false;
  const QImage a = theirs.image.convertToFormat(QImage::Format_RGB888);
  const QImage b = mine.image.convertToFormat(QImage::Format_RGB888);
  qint64 sum[3] = {0, 0, 0};
  for (int y = 0; y < h; ++y) {
    const uchar* p = a.constScanLine(y);
    const uchar* q = b.constScanLine(y);
    for (int x = 0; x < w * 3; ++x) sum[x % 3] += std::abs(int(p[x]) - int(q[x]));
  }
  const double pixels = double(w) * h;
  return std::all_of(std::begin(sum), std::end(sum), [&](qint64 s) { return s / pixels <= kMaxMeanDifference; });
}

// An existing file at a thumbnail's place beside its photo (its name is the
// photo's with the thumbnail text added) is an earlier thumbnail of the photo
// when it is a JPEG of the size this run makes, or a JPEG no larger than the
// photo either way that shows the photo: an earlier run may have used another
// size. Anything else there belongs to the user.
bool IsEarlierThumbnail(const QString& thumb, const TargetSize& ts, const SourcePhoto& photo) {
  constexpr qint64 kMaxThumbnailBytes = 64LL << 20;
  const ResultOr<QByteArray> file = ReadRegularFile(thumb, kMaxThumbnailBytes);
  if (!file) return false;
  const JpegDecodeResult size = JpegReadSize(*file);
  if (size.error != JpegError::None || size.width < 1 || size.height < 1) return false;
  if (size.width == ts.width && size.height == ts.height) return true;
  return size.width <= photo.width && size.height <= photo.height &&
         ShowsThisPhoto(photo, *file, size.width, size.height);
}

}  // namespace

QString SubFolderRefusedMessage() {
  return QStringLiteral(
      "Please specify a Sub-folder name that names a folder inside the photo's folder (not \".\" or \"..\").");
}

// Where a thumbnail may go: never onto its own photo or another photo of the
// run, never outside the photo's folder or its sub-folder, and onto an
// existing file only when that is an earlier thumbnail (in the sub-folder, any
// regular file of the thumbnail's name is). earlier tells whether a file is
// there to be replaced.
static Result CheckThumbnailPlace(const QString& source, const QString& thumb, const ResizeOptions& o,
                                  const TargetSize& ts, const SourcePhoto& photo, const QSet<QString>& runPhotos,
                                  bool& earlier) {
  earlier = false;
  const QString t = ResolvedPath(thumb);
  const QString photoDir = QFileInfo(ResolvedPath(source)).path();
  const QString thumbDir = QFileInfo(t).path();
  const bool inSubFolder = o.thumbAddFolder && QFileInfo(thumbDir).path() == photoDir;
  if (thumbDir != photoDir && !inSubFolder)
    return Skipped(
        QStringLiteral("Thumbnail creation skipped - The thumbnail's folder %1 is not inside the photo's folder.")
            .arg(thumbDir));
  const QFileInfo targetInfo(t);
  const QString canonical = targetInfo.exists() ? targetInfo.canonicalFilePath() : t;
  if (t == ResolvedPath(source) || canonical == QFileInfo(source).canonicalFilePath())
    return Skipped(QStringLiteral(
        "Thumbnail creation skipped - The Thumbnail's filename and location is the same as the filename and location "
        "of the original file."));
  if (runPhotos.contains(canonical) || runPhotos.contains(t))
    return Result::Fail(
        ErrorKind::Exists,
        QStringLiteral("Thumbnail creation skipped - %1 is a photo of this run and is not replaced.").arg(thumb));
  if (targetInfo.exists() || targetInfo.isSymLink()) {
    if (!targetInfo.isFile() || targetInfo.isSymLink())
      return Result::Fail(
          ErrorKind::Exists,
          QStringLiteral("Thumbnail creation skipped - %1 is there and is not a photo file.").arg(thumb));
    if (!inSubFolder && !IsEarlierThumbnail(t, ts, photo))
      return Result::Fail(
          ErrorKind::Exists,
          QStringLiteral("Thumbnail creation skipped - %1 is there and is not an earlier thumbnail of this photo.")
              .arg(thumb));
    earlier = true;
  }
  return {};
}

// Writes a new thumbnail. An earlier one is moved to the desktop trash first,
// so that the user can get it back; when the trash cannot take it, it stays
// and the new thumbnail is not written. Nothing else is ever replaced: a
// file that turned up meanwhile stops the write.
static Result WriteThumbnail(const QString& thumb, const QByteArray& data, bool replaceEarlier, const JobTexts& t,
                             QString* trashed) {
  TempFileBeside tmp;
  if (Result r = tmp.Create(thumb); !r) return Failed(t, r);
  if (Result r = tmp.Append(data.constData(), data.size()); !r) return Failed(t, r);
  if (Result r = tmp.Flush(); !r) return Failed(t, r);
  if (replaceEarlier) {
    if (const Result r = MoveToTrash(thumb); !r)
      return Result::Fail(r.kind(),
                          QStringLiteral("Thumbnail creation skipped - The earlier thumbnail %1 could not be moved to "
                                         "the trash (%2), so it was not replaced.")
                              .arg(thumb, r.message()),
                          r.systemError());
    if (trashed) *trashed = thumb;
  }
  if (Result r = tmp.PublishNoReplace(thumb); !r) return Failed(t, r);
  return {};
}

Result CreateOneThumbnail(const QString& path, const ResizeOptions& o, const QSet<QString>& runPhotos,
                          QString* trashed) {
  const JobTexts& t = ThumbTexts();
  if (o.thumbAddFolder && !IsUsableSubFolder(o))
    return Skipped(QStringLiteral("Thumbnail creation skipped - ") + SubFolderRefusedMessage());
  SourcePhoto photo;
  TargetSize ts;
  if (Result r = LoadAndSize(path, o, t, photo, ts); !r) return r;

  // A name without a folder is in the current folder.
  const QString source = QFileInfo(path).absoluteFilePath();
  const QString thumb = ThumbnailPath(source, o);
  const TargetSize made = ts.sameSize ? TargetSize{photo.width, photo.height, true} : ts;
  bool earlier = false;
  if (Result r = CheckThumbnailPlace(source, thumb, o, made, photo, runPhotos, earlier); !r) return r;
  // The place check made sure the folder is the photo's own or lies right inside it.
  const QString folder = txt::ExtractFileDir(thumb);
  if (const Result dir = MakePhotoSubFolder(folder); !dir)
    return Result::Fail(dir.kind(),
                        t.failPrefix + QStringLiteral("Unable to create folder %1 - %2").arg(folder, dir.message()),
                        dir.systemError());

  if (!ts.sameSize) {
    QByteArray out;
    if (Result r = MakeResized(photo, ts.width, ts.height, o.quality, t, out); !r) return r;
    return WriteThumbnail(thumb, out, earlier, t, trashed);
  }

  const Result c = CopyFileTo(source, thumb, false);
  if (!c.ok())
    return Result::Fail(
        c.kind(), QStringLiteral("Thumbnail is the same size os original, but file copy failed - ") + c.message() + ".",
        c.systemError());
  // The copy keeps the photo's bytes; only its EXIF size may need setting.
  const ExifDimensions dims = ReadExifPixelDimensions(photo.data);
  if (dims.width != photo.width || dims.height != photo.height) {
    QByteArray data = photo.data;
    if (const Result r = SetExifPixelDimensions(data, photo.width, photo.height); !r) return Failed(t, r.message());
    return WriteFile(thumb, data, t);
  }
  return {};
}

bool ConfirmResizeStart(int count, const ResizeOptions& o, Prompts& prompts) {
  if (count == 0) {
    prompts.Message(PhotoEmptyListMessage());
    return false;
  }
  if (!o.backup &&
      !prompts.Question(QStringLiteral("You have not selected to create back-ups of the original files.\n\r"
                                       "Do you want to continue with the resize process?"),
                        QStringLiteral("Resize Photos?"), false))
    return false;
  return true;
}

ThumbnailStart CheckThumbnailStart(int count, const ResizeOptions& o, Prompts& prompts) {
  if (count == 0) {
    prompts.Message(PhotoEmptyListMessage());
    return ThumbnailStart::EmptyList;
  }
  if (o.thumbAddFolder && txt::IsBlank(o.thumbFolder)) {
    prompts.Message(QStringLiteral("Please specify a name for the Sub-folder or de-select the option."));
    return ThumbnailStart::FixSubFolder;
  }
  if (o.thumbAddFolder && !IsUsableSubFolder(o)) {
    prompts.Message(SubFolderRefusedMessage());
    return ThumbnailStart::FixSubFolder;
  }
  if (o.thumbAddText && txt::IsBlank(o.thumbText)) {
    prompts.Message(
        QStringLiteral("Please specify some text to add to the Thumb filename(s) or de-select the option."));
    return ThumbnailStart::FixText;
  }
  return ThumbnailStart::Go;
}

ListJobResult RunResizePhotos(const QStringList& lines, const ResizeOptions& o, BatchLog& log, const JobHooks& hooks) {
  return RunOverList(lines, log, hooks, [&o](int, const QString& path) { return ResizeOnePhoto(path, o); });
}

ListJobResult RunCreateThumbnails(const QStringList& lines, const ResizeOptions& o, BatchLog& log,
                                  const JobHooks& hooks, QStringList* trashed) {
  // No thumbnail replaces a photo of the run, whether made before or after it.
  QSet<QString> runPhotos;
  for (const QString& line : lines) {
    const QString path = txt::Trim(line);
    if (path.isEmpty()) continue;
    const QFileInfo info(path);
    runPhotos.insert(info.exists() ? info.canonicalFilePath() : ResolvedPath(path));
  }
  // Each photo notes its own slot, so the workers share nothing.
  QStringList moved(lines.size());
  QString* movedAt = moved.data();
  const ListJobResult r = RunOverList(lines, log, hooks, [&o, &runPhotos, movedAt](int i, const QString& path) {
    return CreateOneThumbnail(path, o, runPhotos, movedAt + i);
  });
  if (trashed)
    for (const QString& m : std::as_const(moved))
      if (!m.isEmpty()) trashed->append(m);
  return r;
}

QString TrashedThumbnailsNote(const QStringList& trashed) {
  if (trashed.isEmpty()) return {};
  QString r = trashed.size() == 1
                  ? QStringLiteral("The following earlier thumbnail was replaced and moved to the trash:\n\r\n\r")
                  : QStringLiteral("The following %1 earlier thumbnails were replaced and moved to the trash:\n\r\n\r")
                        .arg(trashed.size());
  for (const QString& p : trashed) r += p + QStringLiteral("\n\r");
  return r + (trashed.size() == 1 ? QStringLiteral("\n\rIt can be restored from the desktop's trash.")
                                  : QStringLiteral("\n\rThey can be restored from the desktop's trash."));
}

void ShowThumbnailReport(BatchLog& log, Prompts& prompts, bool stopped, const QStringList& trashed) {
  ShowPhotoJobReport(log, prompts, BatchJob::CreateThumbnails, stopped);
  if (!trashed.isEmpty())
    prompts.Message(TrashedThumbnailsNote(trashed), ReportTexts(BatchJob::CreateThumbnails).caption);
}
