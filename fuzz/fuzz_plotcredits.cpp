// The movie site's plot summary and full credits pages, as a fetch hands them over.
#include "fuzzsupport.h"
#include "movies/titlepage.h"

namespace {

void Run(const QString& source, bool probe) {
  const QString text = fuzz::FetchedText(source);
  const QString plot = movies::ParsePlotSummaryPage(text);
  const QStringList cast = movies::ParseFullCreditsPage(text);
  FUZZ_CHECK("bound", plot.size() <= 2 * source.size() + 64, QString::number(plot.size()));
  // Each cast line comes from its own row of the table.
  const qsizetype out = fuzz::TotalSize(cast);
  FUZZ_CHECK("bound", out <= 4 * source.size() + 256, QString::number(out) + " from " + QString::number(source.size()));
  if (probe) {
    FUZZ_CHECK("decode-once", !fuzz::DecodedTwice(plot), plot);
    for (const QString& line : cast) FUZZ_CHECK("decode-once", !fuzz::DecodedTwice(line), line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QString source = fuzz::PageSource(fuzz::Bytes(data, size));
  Run(source, false);
  Run(fuzz::DecodeOnceProbe(source), true);
  return 0;
}
