// The movie site's title page (every layout, the schema.org block first), as a
// fetch hands it over.
#include "fuzzsupport.h"
#include "movies/titlepage.h"

namespace {

QStringList Fields(const movies::MovieDetail& d) {
  return QStringList{d.ImdbID,      d.Title,    d.Year,      d.Runtime,       d.Tagline,
                     d.Rating,      d.Director, d.Writer,    d.Genre,         d.MPAA,
                     d.ReleaseDate, d.Plot,     d.PosterUrl, d.PosterPageUrl, d.BackgroundUrl} +
         d.Cast;
}

void Check(const QStringList& fields, qsizetype inputSize, bool probe) {
  // Each field is taken from the page once; none may grow with the square of it.
  const qsizetype out = fuzz::TotalSize(fields);
  FUZZ_CHECK("bound", out <= 24 * inputSize + 1024, QString::number(out) + " from " + QString::number(inputSize));
  if (probe)
    for (const QString& f : fields) FUZZ_CHECK("decode-once", !fuzz::DecodedTwice(f), f);
}

void Run(const QString& source, bool probe) {
  const QString text = fuzz::FetchedText(source);
  const movies::TitlePage page = movies::ParseTitlePage(text, QStringLiteral("https://movies.example"));
  Check(Fields(page.detail) << page.story, source.size(), probe);
  Check(Fields(movies::ParseLdJson(text)), source.size(), probe);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QString source = fuzz::PageSource(fuzz::Bytes(data, size));
  Run(source, false);
  Run(fuzz::DecodeOnceProbe(source), true);
  return 0;
}
