/*
 * Support code for the fuzz targets. Failed is reached through FUZZ_CHECK and either aborts or
 * logs a known fault once. TimeBound measures the fuzzing thread's CPU time from construction to
 * destruction and checks it against a limit. ScratchDir and WriteScratchFile give path-taking
 * readers a per-process folder that is removed at normal exit. PageSource, FetchedText and
 * DecodeOnceProbe prepare page text for the parsers.
 */
#include "fuzzsupport.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/textrules.h"
#include "web/htmldocument.h"
#include "web/retrieve.h"

namespace fuzz {

void Failed(const char* tag, const char* property, const QString& detail) {
  // Function-local statics are built on the first call, so the environment variable is read once
  // per process and later changes to it are ignored. Tags may be separated by commas or
  // whitespace, and empty pieces are dropped.
  static const QStringList known = QString::fromLocal8Bit(qgetenv("QUILLON_FUZZ_KNOWN"))
                                       .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
  // The detail is cut to 400 characters so that one huge parsed field cannot flood the log.
  const QString shown = detail.left(400);
  if (known.contains(QLatin1String(tag))) {
    static QStringList reported;
    // Each known tag prints only once per process, however many inputs break it, and the run then
    // continues.
    if (!reported.contains(QLatin1String(tag))) {
      reported << QLatin1String(tag);
      std::fprintf(stderr, "\n%s: known fault [%s]: %s\n  %s\n", program_invocation_short_name, tag, property,
                   shown.toLocal8Bit().constData());
    }
    return;
  }
  std::fprintf(stderr, "\n%s: property violated [%s]: %s\n", program_invocation_short_name, tag, property);
  if (!shown.isEmpty()) std::fprintf(stderr, "  %s\n", shown.toLocal8Bit().constData());
  // The output is flushed before abort so the message is not lost.
  std::fflush(stderr);
  std::abort();
}

namespace {
long long ThreadCpuNs() {
  timespec t{};
  // The thread CPU clock leaves out time spent waiting or spent by other threads.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
}  // namespace

TimeBound::TimeBound() : startNs_(ThreadCpuNs()) {}

TimeBound::~TimeBound() {
  static const long long limitMs = [] {
    bool ok = false;
    const long long v = qEnvironmentVariable("QUILLON_FUZZ_TIME_MS").toLongLong(&ok);
    // A value that does not parse, or is zero or negative, falls back to 5000 ms.
    return ok && v > 0 ? v : 5000LL;
  }();
  // Integer division truncates, so 5000.9 ms counts as 5000 and passes a 5000 ms bound.
  const long long ms = (ThreadCpuNs() - startNs_) / 1000000;
  FUZZ_CHECK("time", ms <= limitMs, QStringLiteral("%1 ms of CPU time, the bound is %2 ms").arg(ms).arg(limitMs));
}

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString ScratchDir() {
  // Kept for the whole process (never destroyed), so that the clean-up at exit can still use it.
  static const QString* const dir = [] {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // The process id in the name keeps parallel fuzzing processes out of each other's files.
    auto* d = new QString(base + QStringLiteral("/quillon-fuzz-") + QString::number(::getpid()));
    QDir().mkpath(*d);
    // The folder goes when the process ends normally; a crashed run leaves it for a look.
    std::atexit([] { QDir(ScratchDir()).removeRecursively(); });
    return d;
  }();
  return *dir;
}

QString WriteScratchFile(const QString& name, const QByteArray& data) {
  const QString path = ScratchDir() + u'/' + name;
  QFile f(path);
  // Truncate keeps a shorter input from leaving the tail of an earlier, longer one in the file. A
  // short write aborts, because the reader would otherwise see stale bytes.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
    std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
    std::abort();
  }
  return path;
}

QByteArray ReadWholeFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as an empty array, the same result as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString PageSource(const QByteArray& body) { return web::DecodePage(body, QByteArray()); }

QString FetchedText(const QString& source) {
  const web::HtmlDocument doc = web::ParseDocument(source, QUrl(QStringLiteral("https://movies.example/")));
  const QString text = ReplaceHTMLEscapes(doc.outerHtml);
  // Empty text returns a null QString without being split. Otherwise line endings are normalised
  // to "\n".
  return text.isEmpty() ? QString() : txt::SplitLines(text).join(u'\n');
}

QString DecodeOnceProbe(const QString& source) {
  QString s;
  s.reserve(source.size());
  for (const QChar c : source) {
    // Every other route to a "~" is dropped, so a "~" in any parsed field can only come from
    // decoding the replacement twice.
    if (c == u'&' || c == u'\\' || c == u'%') continue;
    if (c == u'~')
      s += QLatin1String("&#x26;#x7e;");
    else
      s += c;
  }
  return s;
}

// The total counts UTF-16 code units, not bytes.
qsizetype TotalSize(const QStringList& list) {
  qsizetype n = 0;
  for (const QString& s : list) n += s.size();
  return n;
}

}  // namespace fuzz
