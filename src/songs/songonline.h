#pragma once
// The online side of a song-title clean-up: one look-up session of the song
// service (its requests spaced and retried), the YearData.txt cache it keeps
// up to date and the cover downloads, handed to the run as its SongOnline.
// The tab and the command line make one per run.

#include <functional>
#include <memory>

#include "core/batchlog.h"
#include "songs/songcleanup.h"
#include "songs/songcovers.h"
#include "songs/songlookup.h"
#include "songs/yearcache.h"
#include "web/downloader.h"
#include "web/services.h"

class SongCleanupOnline {
 public:
  // cancelled is polled while a request or download waits; true stops it.
  // The cache must be loaded: what a look-up finds is remembered in it as
  // options asks ("Search for the Release Year", "... Cover Image URL").
  SongCleanupOnline(const Services& services, int timeoutMs, std::function<bool()> cancelled, songs::YearCache& cache,
                    const SongCleanupOptions& options, BatchLog& log);

  SongOnline Hooks();

  // One look-up: name becomes the service's spelling, imageURL and year what
  // it found. A look-up that fails is logged and changes nothing.
  void LookUp(QString& name, QString& imageURL, QString& year);
  Result Download(const QString& address, const QString& jpgPath);

 private:
  songs::SongLookup lookup_;
  web::Downloader downloader_;
  songs::CoverDownloadContext downloadContext_;
  songs::YearCache& cache_;
  songs::CacheFields fields_;
  BatchLog& log_;
};
