/*
 * Reads and writes a movie's local detail files and builds its .xml summary. SaveMovieDetail makes
 * the detail folder and writes the INI-style .txt record (twelve fixed keys plus numbered Cast
 * lines and CastCnt), then JPEG copies of the poster and background, then the .xml; it stops at
 * the first failure. ReadDetailFile reads the .txt back in one pass over its bytes and keeps only
 * the first section named MovieInfo. CollectAssociatedFiles gathers the files that belong to a
 * movie, and TidyDetailFolder renames detail files whose names carry a year.
 */
#include "movies/detailfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <cstring>
#include <vector>

#include "core/regularfile.h"
#include "core/textrules.h"
#include "movies/moviename.h"
#include "settings/inifile.h"
#include "titles/cleanup.h"

using txt::Trim;

namespace movies {

namespace {

// The same index must name the same field here, in kFoldedKeys and in Field; the loops over 12
// depend on that count.
const QString kKeys[] = {QStringLiteral("ImdbID"),   QStringLiteral("Title"),   QStringLiteral("Year"),
                         QStringLiteral("Runtime"),  QStringLiteral("Tagline"), QStringLiteral("Rating"),
                         QStringLiteral("Director"), QStringLiteral("Writer"),  QStringLiteral("Genre"),
                         QStringLiteral("MPAA"),     QStringLiteral("Plot"),    QStringLiteral("ReleaseDate")};

// The key names as matched when reading (letters a to z folded).
const QLatin1StringView kFoldedKeys[] = {
    QLatin1StringView("imdbid"),   QLatin1StringView("title"),   QLatin1StringView("year"),
    QLatin1StringView("runtime"),  QLatin1StringView("tagline"), QLatin1StringView("rating"),
    QLatin1StringView("director"), QLatin1StringView("writer"),  QLatin1StringView("genre"),
    QLatin1StringView("mpaa"),     QLatin1StringView("plot"),    QLatin1StringView("releasedate")};

// Returns a pointer into d for key index i in kKeys order. There is no bounds check, so callers
// keep i in 0..11.
QString* Field(MovieDetail& d, int i) {
  QString* fields[] = {&d.ImdbID,   &d.Title,  &d.Year,  &d.Runtime, &d.Tagline, &d.Rating,
                       &d.Director, &d.Writer, &d.Genre, &d.MPAA,    &d.Plot,    &d.ReleaseDate};
  return fields[i];
}

// One INI value per line: line breaks become blanks.
QString OneLine(const QString& s) {
  // "\r\n" is replaced first so a CRLF becomes one blank, not two.
  QString v = s;
  v.replace(QLatin1String("\r\n"), QLatin1String(" "));
  v.replace(u'\r', u' ');
  v.replace(u'\n', u' ');
  return v;
}

// True for the characters EscapeXmlText writes as numeric references: ASCII punctuation (33-47,
// 58-64, 91-96, 123-126), code points 161-255 and the listed code points. Letters, digits, space
// and control characters pass through unchanged; for example '&' (38) becomes "&#x26;".
bool IsEscaped(char32_t c) {
  if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126) ||
      (c >= 161 && c <= 255))
    return true;
  switch (c) {
    case 338:
    case 339:
    case 352:
    case 353:
    case 376:
    case 402:
    case 8211:
    case 8212:
    case 8216:
    case 8217:
    case 8218:
    case 8220:
    case 8221:
    case 8222:
    case 8224:
    case 8225:
    case 8226:
    case 8230:
    case 8240:
    case 8364:
    case 8482:
      return true;
    default:
      return false;
  }
}

// Encodes in memory first, so SaveJpeg never touches the file when encoding fails; failure gives
// an empty array.
QByteArray JpegBytes(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpg");
  return writer.write(image) ? data : QByteArray();
}

Result SaveJpeg(const QString& path, const QImage& image) {
  const QByteArray data = JpegBytes(image);
  if (data.isEmpty()) return Result::Fail(path + QStringLiteral(": the picture could not be encoded"));
  return WriteFileAtomically(path, data);
}

}  // namespace

// The shared name of a record's .txt, .jpg and _BG.jpg files: the bracketed year removed (per the
// StripBracketYear flags), illegal characters dropped, and any extension cut off.
QString DetailStem(const QString& resultText) {
  const QString name = RemoveIllegalCharsAndTrim(StripBracketYear(resultText, true, false));
  return Trim(txt::ChangeFileExt(name, QString()));
}

Result WriteDetailFile(const QString& path, const MovieDetail& detail) {
  // A path that is only ".txt" comes from an empty stem; nothing is written and Ok is returned.
  if (Trim(path) == QLatin1String(".txt")) return Result::Ok();
  IniFile ini(path);
  if (!ini.loadError().isEmpty()) return Result::Fail(ini.loadError());
  MovieDetail d = detail;
  // Only Plot is also trimmed; the other fields are only flattened to one line.
  d.Plot = Trim(OneLine(d.Plot));
  const QString section = QString::fromLatin1(kDetailSection);
  for (int i = 0; i < 12; ++i) ini.SetString(section, kKeys[i], OneLine(*Field(d, i)));
  // Blank cast lines are skipped without using a number, so numbers stay contiguous and CastCnt is
  // the last number. For example {"A", " ", "B"} gives Cast1=A, Cast2=B, CastCnt=2.
  int count = 0;
  for (const QString& line : detail.Cast) {
    if (Trim(line).isEmpty()) continue;
    ini.SetString(section, QStringLiteral("Cast") + QString::number(++count), Trim(OneLine(line)));
  }
  ini.SetInteger(section, QStringLiteral("CastCnt"), count);
  return ini.Commit();
}

namespace {

// Bytes up to space, including NUL and control codes, count as blanks; UTF-8 lead and continuation
// bytes (0x80 and up) do not.
bool IsBlankByte(char c) { return uchar(c) <= ' '; }

// The bytes of line [begin, end) without leading and trailing blanks and control characters.
void TrimBytes(const char* data, qsizetype& begin, qsizetype& end) {
  while (begin < end && IsBlankByte(data[begin])) ++begin;
  while (end > begin && IsBlankByte(data[end - 1])) --end;
}

// Folds only A to Z, so `lower` must already be lower case.
bool SameFoldedAscii(const char* data, qsizetype begin, qsizetype end, QLatin1StringView lower) {
  if (end - begin != lower.size()) return false;
  for (qsizetype i = 0; i < lower.size(); ++i) {
    char c = data[begin + i];
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
    if (c != lower[i].toLatin1()) return false;
  }
  return true;
}

// "Cast" + a number as the writer writes it (no sign, no leading zero); 0 otherwise.
int CastNumber(const char* data, qsizetype begin, qsizetype end) {
  // Needs at least five bytes: "cast" plus one digit.
  if (end - begin < 5 || !SameFoldedAscii(data, begin, begin + 4, QLatin1StringView("cast"))) return 0;
  begin += 4;
  // "Cast07" and "Cast0" are rejected, so 0 always means "not a cast key". At most nine digits
  // keeps n within int (999,999,999 at most).
  if (data[begin] == '0' || end - begin > 9) return 0;
  int n = 0;
  for (qsizetype i = begin; i < end; ++i) {
    if (data[i] < '0' || data[i] > '9') return 0;
    n = n * 10 + (data[i] - '0');
  }
  return n;
}

// A value's place in the file's bytes.
struct ValueAt {
  int number = 0;  // the cast line's number; unused for the fixed keys
  // Values are kept as offsets into the file's bytes, not copies.
  int begin = -1;  // -1: the key is not in the file
  int size = 0;
};

// The value is decoded as UTF-8 exactly as written, with no trimming.
QString ValueText(const QByteArray& data, const ValueAt& v) {
  return v.begin < 0 ? QString() : QString::fromUtf8(data.constData() + v.begin, v.size);
}

// The integer the settings file's reader makes of a value ("12", " 0x0C ", "$C"); def otherwise.
int IntegerValue(const QString& value, int def) {
  // Examples: "12" is 12, " 0x0C " is 12, "$C" is 12; "abc" gives def.
  const QString v = Trim(value);
  bool ok = false;
  int n = 0;
  if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || v.startsWith(u'$'))
    n = v.mid(v.startsWith(u'$') ? 1 : 2).toInt(&ok, 16);
  else
    n = v.toInt(&ok, 10);
  return ok ? n : def;
}

}  // namespace

// The detail file is read in one pass over its bytes, with the rules of the settings
// file's reader (first section of the name, first key of the name, letters a to z
// matched without case, values as written): only the MovieInfo section's wanted keys
// are kept, as places in the bytes, so a file of any shape within the size cap costs
// its bytes and a little more.
MovieDetail ReadDetailFile(const QString& path) {
  MovieDetail d;
  ResultOr<QByteArray> read = ReadRegularFile(path, IniFile::kMaxBytes);
  // An unreadable or oversized file yields an all-empty record.
  if (!read) return d;
  const QByteArray data = std::move(*read);
  const char* bytes = data.constData();
  const qsizetype n = data.size();

  ValueAt fixed[12];
  ValueAt castCount;
  std::vector<ValueAt> cast;  // in file order; the first of a number counts
  int keys = 0;               // key lines of the section, as the cast count's bound
  enum { Before, Inside, After } state = Before;
  // A UTF-8 byte order mark is skipped.
  qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < n && state != After) {
    const qsizetype begin = pos;
    qsizetype end = begin;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    // A line ends at CR, LF or CRLF. For "a\r\nb", end is 1 and CR is followed by LF, so pos
    // becomes 3.
    pos = end + (end + 1 < n && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);

    qsizetype tb = begin, te = end;
    TrimBytes(bytes, tb, te);
    // A header needs '[' first and a ']' somewhere; the name between them is trimmed before
    // matching.
    if (tb < te && bytes[tb] == '[' && te - tb >= 2) {
      if (const void* close = memchr(bytes + tb, ']', size_t(te - tb))) {
        qsizetype nb = tb + 1, ne = static_cast<const char*>(close) - bytes;
        TrimBytes(bytes, nb, ne);
        const bool movieInfo = SameFoldedAscii(bytes, nb, ne, QLatin1StringView("movieinfo"));
        // Once inside MovieInfo, the next header of any name ends the scan, so only the first
        // MovieInfo section counts.
        state = state == Inside ? After : (movieInfo ? Inside : Before);
        continue;
      }
    }
    if (state != Inside) continue;
    // The key is the text before the first '='; the value runs from after it to the end of the
    // line, untrimmed.
    const void* eqAt = memchr(bytes + begin, '=', size_t(end - begin));
    if (!eqAt) continue;
    const qsizetype eq = static_cast<const char*>(eqAt) - bytes;
    qsizetype kb = begin, ke = eq;
    TrimBytes(bytes, kb, ke);
    // '=' as the first byte, an empty key, and lines starting with ';' or '#' are skipped.
    if (eq == begin || kb == ke || bytes[kb] == ';' || bytes[kb] == '#') continue;
    // Every key line of the section is counted, including unknown and repeated keys; the count
    // later bounds the cast lines.
    ++keys;
    const ValueAt value{0, int(eq + 1), int(end - eq - 1)};
    // Every CastN line is recorded, duplicates included; duplicates are resolved after the scan.
    if (const int number = CastNumber(bytes, kb, ke); number > 0) {
      cast.push_back(value);
      cast.back().number = number;
      continue;
    }
    if (SameFoldedAscii(bytes, kb, ke, QLatin1StringView("castcnt"))) {
      // The first CastCnt wins, as with the settings reader.
      if (castCount.begin < 0) castCount = value;
      continue;
    }
    for (int i = 0; i < 12; ++i) {
      // The first occurrence of each fixed key wins.
      if (fixed[i].begin < 0 && SameFoldedAscii(bytes, kb, ke, kFoldedKeys[i])) {
        fixed[i] = value;
        break;
      }
    }
  }

  for (int i = 0; i < 12; ++i) *Field(d, i) = ValueText(data, fixed[i]);
  // A damaged count must not make millions of empty lines: no more lines than keys.
  const int count = qBound(0, IntegerValue(ValueText(data, castCount), 0), keys);
  // One slot per counted line. A number with no line stays empty, so CastCnt=3 with only Cast1=A
  // and Cast3=C gives {"A", "", "C"}.
  std::vector<ValueAt> lines(static_cast<size_t>(count));
  for (const ValueAt& v : cast)
    if (v.number <= count && lines[size_t(v.number - 1)].begin < 0) lines[size_t(v.number - 1)] = v;
  d.Cast.reserve(count);
  for (const ValueAt& v : lines) d.Cast << Trim(ValueText(data, v));
  return d;
}

MovieResults ResultsForDetail(const MovieDetail& d) {
  MovieResults r;
  // Only a record with an id, title and year yields one result, "Title (Year)", already selected;
  // otherwise the list is empty.
  if (Trim(d.ImdbID).isEmpty() || Trim(d.Title).isEmpty() || Trim(d.Year).isEmpty()) return r;
  r.Add(d.Title + QStringLiteral(" (") + d.Year + u')', d.ImdbID);
  r.selected = 0;
  return r;
}

QString EscapeXmlText(const QString& text) {
  QString out;
  out.reserve(text.size());
  // toUcs4 makes a surrogate pair one code point, so characters beyond the BMP are kept whole.
  for (char32_t c : text.toUcs4()) {
    if (IsEscaped(c))
      out += QStringLiteral("&#x%1;").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'));
    else
      out += QString::fromUcs4(&c, 1);
  }
  return out;
}

QString XmlRatingNumber(const QString& rating) {
  QString number = rating;
  // Pos is 1-based and 0 when absent. For "7.5/10" the slash is at 4, Copy takes 3 characters,
  // "7.5" becomes 75; "7,5" also gives 75.
  if (const int slash = txt::Pos(QStringLiteral("/"), number); slash > 0) number = txt::Copy(number, 1, slash - 1);
  bool ok = false;
  const double value = Trim(number).replace(u',', u'.').toDouble(&ok);
  const long long tenfold = ok ? qRound64(value * 10) : 0;
  // Zero or unparsable text gives an empty element rather than "0".
  return tenfold == 0 ? QString() : QString::number(tenfold);
}

QStringList XmlGenres(const QString& genre) {
  QStringList genres;
  // A trimmed genre shorter than four characters yields no genres; "Drama, Action" yields
  // {"Drama", "Action"}.
  if (Trim(genre).size() < 4) return genres;
  for (const QString& piece : genre.split(u','))
    if (!Trim(piece).isEmpty()) genres << Trim(piece);
  return genres;
}

QString CastActorName(const QString& line) {
  // " as " is matched regardless of ASCII case; "Actor AS Role" gives "Actor", and a line without
  // it is used whole.
  const int as = txt::Pos(QStringLiteral(" as "), txt::LowerAscii(line));
  return Trim(as > 0 ? txt::Copy(line, 1, as - 1) : line);
}

// Lines are joined with CRLF, end with one, and are encoded as UTF-8. The genres and cast elements
// are always present, even when empty. The rating is not escaped because it holds only digits or
// nothing.
QByteArray BuildMovieInfoXml(const MovieDetail& d) {
  QStringList lines;
  lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>") << QStringLiteral("<details>")
        << QStringLiteral("<movie>");
  auto element = [&lines](const char* name, const QString& value) {
    lines << QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
  };
  element("title", EscapeXmlText(Trim(d.Title)));
  element("year", EscapeXmlText(Trim(d.Year)));
  element("rating", XmlRatingNumber(d.Rating));
  element("plot", EscapeXmlText(Trim(d.Plot)));
  element("runtime", EscapeXmlText(Trim(d.Runtime)));
  lines << QStringLiteral("<genres>");
  for (const QString& g : XmlGenres(d.Genre)) element("genre", EscapeXmlText(g));
  lines << QStringLiteral("</genres>");
  element("director", EscapeXmlText(Trim(d.Director)));
  lines << QStringLiteral("<cast>");
  for (const QString& line : d.Cast)
    if (!Trim(line).isEmpty()) element("actor", EscapeXmlText(CastActorName(line)));
  lines << QStringLiteral("</cast>") << QStringLiteral("</movie>") << QStringLiteral("</details>");
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

Result WriteMovieInfoXml(const QString& path, const MovieDetail& detail) {
  return WriteFileAtomically(path, BuildMovieInfoXml(detail));
}

QString MovieInfoXmlPath(const QString& outputFolder, const QString& resultText, const XmlOptions& options) {
  // The name comes from the result text, or is the fixed "movieinfo"; its first letter is
  // upper-cased, so the fixed name becomes "Movieinfo.xml".
  QString name = options.useMovieName
                     ? StripBracketYear(RemoveIllegalCharsAndTrim(resultText), false, options.includeReleaseYear)
                     : QStringLiteral("movieinfo");
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  QString folder = txt::IncludeTrailingSeparator(Trim(outputFolder));
  const QString upper = txt::UpperAscii(folder);
  // Matching runs on an upper-cased copy of equal length, so positions carry over. For
  // "D:/Films/X/VIDEO_TS/", p is the slash before VIDEO_TS and Copy keeps "D:/Films/X/".
  for (const QString& disc : {QStringLiteral("/VIDEO_TS/"), QStringLiteral("/BDMV/")}) {
    if (const int p = txt::Pos(disc, upper); p > 0) {
      folder = txt::Copy(folder, 1, p);
      break;
    }
  }
  return folder + txt::ChangeFileExt(name, QStringLiteral(".xml"));
}

Result SaveMovieDetail(const QString& detailDir, const QString& resultText, const MovieDetail& detail,
                       const QString& outputFolder, const XmlOptions& xml) {
  // Steps stop at the first failure, so a failed .txt write also skips the pictures and the .xml.
  const QString dir = txt::IncludeTrailingSeparator(detailDir);
  if (!ForceDirectories(dir)) return Result::Fail(dir + QStringLiteral(": the folder could not be created"));
  const QString stem = DetailStem(resultText);
  if (Result r = WriteDetailFile(dir + stem + QStringLiteral(".txt"), detail); !r) return r;
  // Each picture is written only when it exists and its Curr flag is set.
  if (!detail.Poster.isNull() && detail.CurrPosterImage)
    if (Result r = SaveJpeg(dir + stem + QStringLiteral(".jpg"), detail.Poster); !r) return r;
  if (!detail.Background.isNull() && detail.CurrBGPosterImage)
    if (Result r = SaveJpeg(dir + stem + QStringLiteral("_BG.jpg"), detail.Background); !r) return r;
  // The .xml is written only when an output folder is given and saving it is enabled.
  if (!Trim(outputFolder).isEmpty() && xml.save)
    return WriteMovieInfoXml(MovieInfoXmlPath(outputFolder, resultText, xml), detail);
  return Result::Ok();
}

// Appends to list without clearing it. First come same-named .jpg/.bmp/.gif/.xml files beside the
// movie and the record's .jpg/.txt in the detail folder, then the folder scan. A file can be found
// by both, so it may appear twice.
void CollectAssociatedFiles(const QString& moviePath, const QString& detailDir, QStringList& list) {
  auto addIfFile = [&list](const QString& path) {
    if (QFileInfo(path).isFile()) list << path;
  };
  for (const char* ext : {".jpg", ".bmp", ".gif", ".xml"}) addIfFile(txt::ChangeFileExt(moviePath, QLatin1String(ext)));
  const QString dir = txt::IncludeTrailingSeparator(detailDir);
  const QString fileName = txt::ExtractFileName(moviePath);
  addIfFile(dir + txt::ChangeFileExt(fileName, QStringLiteral(".jpg")));
  addIfFile(dir + txt::ChangeFileExt(fileName, QStringLiteral(".txt")));
  // Every other file named like the movie: "Movie.srt", "Movie.nfo", "Movie.en.srt".
  const QFileInfo movie(moviePath);
  const QString stem = txt::ChangeFileExt(fileName, QString());
  const QString moviePathAbs = movie.absoluteFilePath();
  QDir folder(movie.absolutePath());
  folder.setFilter(QDir::Files | QDir::Hidden | QDir::System);
  folder.setSorting(QDir::Name);
  for (const QFileInfo& f : folder.entryInfoList()) {
    const QString name = f.fileName();
    // Requiring stem + '.' keeps "Movie 2.srt" out of the list for "Movie"; names starting with a
    // dot are skipped.
    if (name.startsWith(u'.') || !name.startsWith(stem + u'.') || f.isDir()) continue;
    if (f.absoluteFilePath() == moviePathAbs) continue;
    // The path is built from moviePath's own folder text, not the absolute path.
    list << txt::ExtractFilePath(moviePath) + name;
  }
}

// For each .txt or .jpg whose name holds a year, the target is the name without it. "_BG" is
// re-added when the name contains "_bg" in any case. Results are counted as renamed, removed or
// errors.
TidyResult TidyDetailFolder(const QString& detailDir) {
  TidyResult result;
  const QString dir = txt::IncludeTrailingSeparator(detailDir);
  const QFileInfoList files =
      QDir(dir).entryInfoList({QStringLiteral("*.txt"), QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
  for (const QFileInfo& f : files) {
    const QString name = f.fileName();
    // Names without a year are left alone.
    if (FindYearPosition(name, false) <= 0) continue;
    QString target = StripBracketYear(name, true, false);
    if (name.toLower().contains(QLatin1String("_bg"))) target += QStringLiteral("_BG");
    target += txt::ExtractFileExt(name);
    // The rename never replaces an existing file, so a failure with the target present means a
    // year-less copy is already there.
    const Result moved = RenameNoReplace(dir + name, dir + target);
    if (moved) {
      ++result.renamed;
    } else if (QFileInfo::exists(dir + target)) {
      // The file without the year is the newer one; the old one goes to the trash.
      if (QFile::moveToTrash(dir + name) || QFile::remove(dir + name))
        ++result.removed;
      else
        result.errors << dir + name + QStringLiteral(": could not be removed");
    } else {
      result.errors << dir + name + QStringLiteral(": ") + moved.message();
    }
  }
  return result;
}

}  // namespace movies
