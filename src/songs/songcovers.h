#pragma once
// A track's cover image (the JPEG beside it with the same name and ".jpg"):
// downloading and deleting it, and moving tracks into sub-folders by release
// year, where the cover goes along with its track.
//
// The functions work on one track each, so the song tab's job loop and the
// command line share them; per-track failures become batch log lines in the
// formats the song tab reports.

#include <QString>
#include <functional>

#include "core/batchlog.h"
#include "core/result.h"
#include "settings/settings.h"
#include "web/downloader.h"

namespace songs {

// "/music/Artist - Title.mp3" -> "/music/Artist - Title.jpg".
QString CoverPathOf(const QString& trackPath);

struct CoverDownloadContext {
  int timeoutMs = 30000;
  // Polled while the download runs; true stops it.
  std::function<bool()> cancelled;
};

// Downloads one cover. The answer must decode as a JPEG; then its bytes are
// written as they came (no second compression) through a temporary file, so
// an existing cover is replaced whole or not at all, and an interrupted or
// refused download never leaves a broken file. The message of a failure is
// the batch log's text (without its bullet):
//   "The downloaded Cover Image is not a valid JPEG image (ADDRESS)."  (kind Invalid)
//   "Error occured while trying to download Cover Image (ADDRESS): WHY"
Result DownloadCoverImage(web::Downloader& downloader, const QString& address, const QString& jpgPath,
                          const CoverDownloadContext& context);

// What became of one track of a cover action.
enum class CoverOutcome {
  Done,     // the cover was downloaded / is gone
  Skipped,  // nothing to do (the track is missing, no cover to delete)
  Failed,   // a line went to the log
  Cancelled,
};

// "Download Cover Images for selected tracks": downloads address into the
// track's cover (replacing one that is there) when the address names a JPEG on
// http(s) and the track exists; a track that is missing is skipped quietly. A
// missing or unusable address is logged ("No Cover Image URL for Track: ...",
// "Invalid Cover Image URL for Track: ...").
CoverOutcome DownloadTrackCover(web::Downloader& downloader, const QString& trackPath, const QString& address,
                                BatchLog& log, const CoverDownloadContext& context);

// "Delete local Cover Images for selected tracks": deletes the track's cover
// when there is one; a cover that cannot be deleted is logged.
CoverOutcome DeleteTrackCover(const QString& trackPath, BatchLog& log);

// The folder a track of this year moves to: folder + "1987", folder + "1980"
// or folder + "1980/1987" (folder ends with a separator; the result does not).
QString YearFolder(const QString& folder, const QString& year, MoveTracks by);

// "Move Tracks into sub-folders": moves folder + fileName into its year
// folder (made when missing), never replacing a file there, and its cover with
// it. Returns the track's new folder (with a trailing separator); empty when
// the track was not moved: no year (left where it is, nothing logged), or a
// failure, logged as "• FOLDERNAME: Move Failed - WHY". A cover that cannot
// follow its track is logged as "• FOLDERCOVER: Move Failed for Cover Image - WHY".
QString MoveTrackToYearFolder(const QString& folder, const QString& fileName, const QString& year, MoveTracks by,
                              BatchLog& log);

}  // namespace songs
