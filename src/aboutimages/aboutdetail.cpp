/*
 * Reads a movie detail INI file into an AboutMovieText. It first checks that the path is an
 * existing regular file, then loads it as Latin-1 unless it is UTF-8, and requires a [MovieInfo]
 * section. On any failure it writes *error, so error must not be null, and returns nothing.
 */
#include "aboutimages/aboutdetail.h"

#include <QFileInfo>

#include "settings/inifile.h"

namespace {

// No detail file lists more cast members than this; a bigger count is damage.
constexpr int kMaxCast = 10000;

}  // namespace

std::optional<AboutMovieText> ReadAboutDetailFile(const QString& path, QString* error) {
  const QFileInfo fi(path);
  if (!fi.exists()) {
    *error = path + ": no such file";
    return std::nullopt;
  }
  if (!fi.isFile()) {
    *error = path + ": not a regular file";
    return std::nullopt;
  }
  const IniFile ini(path, IniFile::Encoding::Latin1UnlessUtf8);
  if (!ini.loadError().isEmpty()) {
    *error = ini.loadError();
    return std::nullopt;
  }
  const QString s = QStringLiteral("MovieInfo");
  if (!ini.SectionExists(s)) {
    *error = path + ": not a movie detail file (it has no [MovieInfo] section)";
    return std::nullopt;
  }
  AboutMovieText m;
  const std::pair<const char*, QString*> keys[] = {{"Title", &m.Title},     {"Year", &m.Year},
                                                   {"Runtime", &m.Runtime}, {"Tagline", &m.Tagline},
                                                   {"Rating", &m.Rating},   {"Director", &m.Director},
                                                   {"Writer", &m.Writer},   {"Genre", &m.Genre},
                                                   {"MPAA", &m.MPAA},       {"ReleaseDate", &m.ReleaseDate},
                                                   {"Plot", &m.Plot}};
  // A missing key reads as an empty string, so the field is blank rather than an error.
  for (const auto& [key, value] : keys) *value = ini.ReadString(s, QString::fromLatin1(key), QString());
  // CastCnt says how many; without it, the numbered keys up to the first gap.
  const int count = ini.ReadInteger(s, QStringLiteral("CastCnt"), -1);
  // With CastCnt=3, Cast1..Cast3 are read even if some are absent, giving empty entries. A
  // negative CastCnt counts as absent. CastCnt=0 reads no cast.
  for (int i = 1; i <= (count < 0 ? kMaxCast : std::min(count, kMaxCast)); ++i) {
    const QString key = QStringLiteral("Cast%1").arg(i);
    // Only when there is no count does the first missing number end the list.
    if (count < 0 && !ini.ValueExists(s, key)) break;
    m.Cast << ini.ReadString(s, key, QString());
  }
  return m;
}
