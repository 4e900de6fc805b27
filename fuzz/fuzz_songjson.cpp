// One answer of the song service's search (JSON).
#include <QUrl>

#include "fuzzsupport.h"
#include "songs/songlookup.h"

namespace {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray answer = fuzz::Bytes(data, size);
  const QUrl pageUrl(QStringLiteral("https://songs.example/database/search?q=x&page=1"));
  // An empty title is mentioned by every item, so every item is read.
  for (const QString& title : {QString(), QStringLiteral("the")}) {
    const ResultOr<songs::SearchPage> page = songs::ParseSearchResults(title, answer, pageUrl, 2026);
    if (!page) continue;
    qsizetype out = page->next.toString().size();
    for (const songs::TTrackInfo& r : page->records) {
      out += r.ImgURL.size() + r.Title.size() + r.RelYear.size();
      FUZZ_CHECK("property", r.RelYear.isEmpty() || r.RelYear.size() == 4, r.RelYear);
    }
    // Each record is one item of the answer; a relative thumbnail grows by the page's address.
    FUZZ_CHECK("bound", out <= 2 * answer.size() + 64 * (page->records.size() + 1), QString::number(out));
  }
  return 0;
}
