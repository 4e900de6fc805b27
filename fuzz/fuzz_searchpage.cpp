// The movie site's search page (every layout) and a title page offered as the
// one search result, read as a fetch hands them over.
#include <QRegularExpression>

#include "fuzzsupport.h"
#include "movies/moviesearch.h"

namespace {

void CheckResults(const movies::MovieResults& r, qsizetype inputSize, bool probe) {
  FUZZ_CHECK("property", r.texts.size() == r.ids.size(), {});
  FUZZ_CHECK("property", r.selected >= -1 && r.selected < r.size(), QString::number(r.selected));
  // Every result comes from its own part of the page, plus the fixed items.
  const qsizetype out = fuzz::TotalSize(r.texts) + fuzz::TotalSize(r.ids);
  FUZZ_CHECK("bound", out <= 4 * inputSize + 256, QString::number(out));
  static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
  for (const QString& id : r.ids) FUZZ_CHECK("ids", digits.match(id).hasMatch(), id);
  if (probe)
    for (const QString& t : r.texts) FUZZ_CHECK("decode-once", !fuzz::DecodedTwice(t), t);
}

void Run(const QString& source, qsizetype inputSize, bool probe) {
  const QString text = fuzz::FetchedText(source);
  CheckResults(movies::ParseSearchResults(text, false), inputSize, probe);
  CheckResults(movies::ParseSearchResults(text, true), inputSize, probe);
  CheckResults(movies::ParseTitlePageAsResult(text), inputSize, probe);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QString source = fuzz::PageSource(fuzz::Bytes(data, size));
  Run(source, source.size(), false);
  const QString probe = fuzz::DecodeOnceProbe(source);
  Run(probe, probe.size(), true);
  return 0;
}
