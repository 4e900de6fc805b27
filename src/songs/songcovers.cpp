/*
 * Handles the JPEG cover that sits beside a track under the same base name: downloading it,
 * deleting it, and moving a track and its cover into a sub-folder named by release year.
 * DownloadCoverImage checks the address, fetches it through the given downloader, insists that the
 * bytes decode as a JPEG and writes them unchanged to the cover path. DownloadTrackCover wraps
 * that for one track and turns each failure into a batch log line and a CoverOutcome.
 * DeleteTrackCover and MoveTrackToYearFolder find the cover through CoverPathOf, and
 * MoveTrackToYearFolder builds its target with YearFolder.
 */
#include "songs/songcovers.h"

#include <QFileInfo>
#include <cerrno>

#include "core/fileops.h"
#include "core/textrules.h"
#include "imaging/jpegcodec.h"
#include "songs/songlookup.h"

namespace songs {

namespace {

// Callers pass the trimmed address, so the log shows exactly what was requested.
QString DownloadError(const QString& address, const QString& why) {
  return QStringLiteral("Error occured while trying to download Cover Image (%1): %2").arg(address, why);
}

// Exactly four ASCII digits: "1987" passes, while "987", "19871" and "198x" fail. YearFolder
// depends on this when it takes the first three characters as the decade.
bool IsFourDigitYear(const QString& year) {
  if (year.size() != 4) return false;
  for (const QChar c : year)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

// Only the extension changes, so the cover stays in the track's folder and keeps the track's base
// name.
QString CoverPathOf(const QString& trackPath) { return txt::ChangeFileExt(trackPath, QStringLiteral(".jpg")); }

Result DownloadCoverImage(web::Downloader& downloader, const QString& address, const QString& jpgPath,
                          const CoverDownloadContext& context) {
  // The trimmed address is used for the check, the download and every message.
  const QString url = txt::Trim(address);
  if (!IsCoverImageURL(url)) {
    return Result::Fail(ErrorKind::Refused, QStringLiteral("Invalid Cover Image URL (%1)").arg(url));
  }
  std::function<bool()> keepWaiting;
  // Without a cancel callback, keepWaiting stays empty. The lambda holds context by reference, and
  // it is only called while Download runs, which ends before this function returns.
  if (context.cancelled) keepWaiting = [&context] { return !context.cancelled(); };
  const web::DownloadResult got = downloader.Download(url, web::kCoverIdentification, context.timeoutMs, keepWaiting);
  // Cancellation is tested before ok, so a stopped download reports Cancelled rather than a
  // network error.
  if (got.cancelled) return Result::Fail(ErrorKind::Cancelled, QStringLiteral("Cancelled"));
  if (!got.ok) return Result::Fail(ErrorKind::Network, DownloadError(url, got.error));

  // Only a picture that decodes is kept; an error page or an empty answer is not a cover.
  const JpegDecodeResult decoded = DecodeDownloadedJpeg(got.data);
  // A body that is not a JPEG at all gets its own message; any other decode error is worded by
  // DownloadedJpegError.
  if (decoded.error == JpegError::NotJpeg) {
    return Result::Fail(ErrorKind::Invalid,
                        QStringLiteral("The downloaded Cover Image is not a valid JPEG image (%1).").arg(url));
  }
  if (!decoded.ok()) return Result::Fail(ErrorKind::Invalid, DownloadError(url, DownloadedJpegError(decoded)));

  // The downloaded bytes are written as received. A failure keeps the write's kind and system
  // error, so a disk problem can be told apart from a bad download.
  if (Result written = WriteFileAtomically(jpgPath, got.data); !written) {
    return Result::Fail(written.kind(), DownloadError(url, jpgPath + QStringLiteral(": ") + written.message()),
                        written.systemError());
  }
  return Result::Ok();
}

CoverOutcome DownloadTrackCover(web::Downloader& downloader, const QString& trackPath, const QString& address,
                                BatchLog& log, const CoverDownloadContext& context) {
  const QString url = txt::Trim(address);
  // An empty address and an unusable one differ only in the log text; both count as Failed.
  if (!IsCoverImageURL(url)) {
    log.Append(url.isEmpty() ? QStringLiteral("• No Cover Image URL for Track: ") + trackPath
                             : QStringLiteral("• Invalid Cover Image URL for Track: ") + trackPath);
    return CoverOutcome::Failed;
  }
  // The address is checked before the track. A missing track with a bad address is still logged,
  // while a missing track with a good address is skipped without a line.
  if (!QFileInfo(trackPath).isFile()) return CoverOutcome::Skipped;
  const Result r = DownloadCoverImage(downloader, url, CoverPathOf(trackPath), context);
  // This comes before the !r test, because a cancelled result is also a failure and must not reach
  // the log.
  if (r.kind() == ErrorKind::Cancelled) return CoverOutcome::Cancelled;
  if (!r) {
    log.Append(QStringLiteral("• ") + r.message());
    return CoverOutcome::Failed;
  }
  return CoverOutcome::Done;
}

CoverOutcome DeleteTrackCover(const QString& trackPath, BatchLog& log) {
  const QString cover = CoverPathOf(trackPath);
  const QFileInfo info(cover);
  // isSymLink is tested as well because QFileInfo::exists follows links and is false for a
  // dangling one, which would otherwise be left in place.
  if (!info.exists() && !info.isSymLink()) return CoverOutcome::Skipped;
  if (Result r = DeleteFileAt(cover); !r) {
    log.Append(QStringLiteral("• Unable to delete the Cover Image for: ") + trackPath + QStringLiteral(" - ") +
               r.message());
    return CoverOutcome::Failed;
  }
  return CoverOutcome::Done;
}

QString YearFolder(const QString& folder, const QString& year, MoveTracks by) {
  const QString base = txt::IncludeTrailingSeparator(folder);
  // The decade is the first three characters plus "0", e.g. "1987" gives "1980". Decade yields
  // folder+"1980", YearInDecade yields folder+"1980/1987", and ReleaseYear and None fall through
  // to folder+"1987".
  const QString decade = year.left(3) + QLatin1Char('0');
  switch (by) {
    case MoveTracks::Decade:
      return base + decade;
    case MoveTracks::YearInDecade:
      return base + decade + QLatin1Char('/') + year;
    case MoveTracks::ReleaseYear:
    case MoveTracks::None:
      break;
  }
  return base + year;
}

QString MoveTrackToYearFolder(const QString& folder, const QString& fileName, const QString& rawYear, MoveTracks by,
                              BatchLog& log) {
  const QString year = txt::Trim(rawYear);
  // An empty year is not an error: the track stays where it is and nothing is logged.
  if (year.isEmpty()) return {};
  if (txt::IsBlank(folder)) {
    log.Append(QStringLiteral("• ") + fileName + QStringLiteral(": Move Failed - the track's folder is not known"));
    return {};
  }
  const QString from = txt::IncludeTrailingSeparator(folder);
  const QString track = from + fileName;
  auto fail = [&log](const QString& what, const QString& why) {
    log.Append(QStringLiteral("• ") + what + QStringLiteral(": Move Failed - ") + why);
    return QString();
  };
  // The year names a folder: anything but four digits could lead out of the track's folder.
  if (!IsFourDigitYear(year)) return fail(track, QStringLiteral("\"%1\" is not a release year").arg(year));

  const QString target = YearFolder(from, year, by);
  // The reason is read from errno immediately after the failed call, before anything else can
  // overwrite it.
  if (!DirExists(target) && !ForceDirectories(target)) return fail(track, ErrnoText(errno));
  const QString to = txt::IncludeTrailingSeparator(target);
  // If a file of that name already exists at the target the move fails, and the cover is then left
  // untouched.
  if (Result r = MoveNoReplace(track, to + fileName); !r) return fail(track, r.message());

  // The cover belongs beside its track.
  const QString cover = CoverPathOf(track);
  const QFileInfo coverInfo(cover);
  // cover != track guards a track that itself ends in ".jpg": its cover path is the track, which
  // has just been moved. A failed cover move is only logged, and the track's new folder is still
  // returned.
  if (coverInfo.exists() && cover != track) {
    if (Result r = MoveNoReplace(cover, to + coverInfo.fileName()); !r) {
      log.Append(QStringLiteral("• ") + cover + QStringLiteral(": Move Failed for Cover Image - ") + r.message());
    }
  }
  return to;
}

}  // namespace songs
