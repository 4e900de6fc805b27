/*
 * Builds the online half of one clean-up run from the services, a timeout and a cancel poll, and
 * hands the run two hooks: a song look-up and a cover download. A look-up changes the name,
 * address and year only when it succeeds, and it records what it found in the year cache. Both
 * hooks capture this, so the object must outlive every call made through them.
 */
#include "songs/songonline.h"

#include "core/textrules.h"

SongCleanupOnline::SongCleanupOnline(const Services& services, int timeoutMs, std::function<bool()> cancelled,
                                     songs::YearCache& cache, const SongCleanupOptions& options, BatchLog& log)
    : lookup_(songs::SongLookupContext::From(services, timeoutMs, cancelled)),
      downloadContext_{timeoutMs, cancelled},
      cache_(cache),
      fields_{options.GetReleaseYear, options.GetCoverImageURL},
      log_(log) {}

SongOnline SongCleanupOnline::Hooks() {
  SongOnline o;
  o.lookUp = [this](QString& name, QString& imageURL, QString& year) { LookUp(name, imageURL, year); };
  o.downloadCover = [this](const QString& address, const QString& jpgPath) { return Download(address, jpgPath); };
  return o;
}

void SongCleanupOnline::LookUp(QString& name, QString& imageURL, QString& year) {
  const ResultOr<songs::SongMatch> m = lookup_.LookUpSong(name);
  if (!m) {
    // The name, and the year the grid knew, stay as they were.
    if (m.kind() != ErrorKind::Cancelled) log_.WriteError(m.message());
    return;
  }
  if (!m->incomplete.isEmpty()) log_.WriteError(m->incomplete);
  // The cache is touched only when the year or the address option is on. A failed write is logged,
  // and the grid still gets the match.
  if (fields_.year || fields_.imageURL) {
    if (const Result r = songs::RememberLookUp(cache_, name, *m, fields_); !r) log_.WriteError(r.message());
  }
  name = m->name;
  imageURL = m->imageURL;
  year = m->year;
}

Result SongCleanupOnline::Download(const QString& address, const QString& jpgPath) {
  return songs::DownloadCoverImage(downloader_, address, jpgPath, downloadContext_);
}
