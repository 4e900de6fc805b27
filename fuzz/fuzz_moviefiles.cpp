// The files beside a movie and in the detail folder: its .nfo file, the local
// detail file and the media player's XML detail file.
#include <QFile>
#include <QRegularExpression>

#include "core/textrules.h"
#include "fuzzsupport.h"
#include "movies/detailfiles.h"
#include "movies/mede8erdb.h"
#include "movies/moviename.h"

namespace {

QStringList Fields(const movies::MovieDetail& d) {
  return QStringList{d.ImdbID,   d.Title,  d.Year,  d.Runtime, d.Tagline,     d.Rating,
                     d.Director, d.Writer, d.Genre, d.MPAA,    d.ReleaseDate, d.Plot};
}

void Nfo(const QByteArray& bytes) {
  fuzz::WriteScratchFile(QStringLiteral("Movie.nfo"), bytes);
  const QString movie = fuzz::ScratchDir() + QStringLiteral("/Movie.mkv");
  const QString id = movies::ReadImdbIdFromNfo(fuzz::ScratchDir() + QStringLiteral("/Movie.nfo"), "movies.example");
  // At most ten digits, or the seven characters of an old link.
  FUZZ_CHECK("bound", id.size() <= 10, id);
  for (const char* key : {"poster", "quad"}) {
    const QString url = movies::ReadNfoImageUrl(movie, QString::fromLatin1(key));
    FUZZ_CHECK("bound", url.size() <= bytes.size(), url);
  }
}

void DetailFile(const QByteArray& bytes) {
  const QString path = fuzz::WriteScratchFile(QStringLiteral("Movie.txt"), bytes);
  const movies::MovieDetail d = movies::ReadDetailFile(path);
  const QStringList fields = Fields(d);
  FUZZ_CHECK("bound", fuzz::TotalSize(fields) + fuzz::TotalSize(d.Cast) <= bytes.size(), {});
  FUZZ_CHECK("bound", d.Cast.size() <= bytes.size() / 2 + 1, QString::number(d.Cast.size()));

  // Written again and read back, the record is the same (blank cast lines are not kept).
  const QString copy = fuzz::ScratchDir() + QStringLiteral("/Copy.txt");
  QFile::remove(copy);
  const Result written = movies::WriteDetailFile(copy, d);
  FUZZ_CHECK("property", written.ok(), written.message());
  const movies::MovieDetail back = movies::ReadDetailFile(copy);
  QStringList expected = fields;
  expected[11] = txt::Trim(expected[11]);
  QStringList backFields = Fields(back);
  backFields[11] = txt::Trim(backFields[11]);
  FUZZ_CHECK("roundtrip", backFields == expected, {});
  QStringList cast;
  for (const QString& line : d.Cast)
    if (!txt::Trim(line).isEmpty()) cast << line;
  FUZZ_CHECK("roundtrip", back.Cast == cast, {});

  // The XML detail file of the record: each character escaped at most as "&#x....;".
  const QByteArray xml = movies::BuildMovieInfoXml(d);
  FUZZ_CHECK("bound", xml.size() <= 40 * bytes.size() + 4096, QString::number(xml.size()));
}

void XmlFile(const QByteArray& bytes) {
  const movies::MovieXmlData x = movies::ParseMovieXml(fuzz::WriteScratchFile(QStringLiteral("Movie.xml"), bytes));
  FUZZ_CHECK("bound", x.genre.size() + x.year.size() <= bytes.size(), {});
  static const QRegularExpression stars(QStringLiteral("^[1-5]?$"));
  FUZZ_CHECK("property", stars.match(x.rating).hasMatch(), x.rating);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray bytes = fuzz::Bytes(data, size);
  Nfo(bytes);
  DetailFile(bytes);
  XmlFile(bytes);
  return 0;
}
