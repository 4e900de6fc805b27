#pragma once
// Shared pieces of the fuzz targets: a property check that stops the run, a
// scratch folder for readers that take a path, the page text exactly as a
// fetch hands it to the page parsers, and the decode-once probe.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A property of the target failed: abort with its text, so libFuzzer keeps
// the input. A tag named in $QUILLON_FUZZ_KNOWN (the target's known faults,
// from fuzz/known-failing.txt) is reported once as "known fault [tag]" instead,
// and the run goes on looking for other faults.
void Failed(const char* tag, const char* property, const QString& detail);
#define FUZZ_CHECK(tag, cond, detail)                \
  do {                                               \
    if (!(cond)) ::fuzz::Failed(tag, #cond, detail); \
  } while (0)

// The time bound of one input, in CPU time of the fuzzing thread (so a busy
// machine does not make a fast parser look slow): $QUILLON_FUZZ_TIME_MS, 5000 by
// default. A slower input fails the "time" property. libFuzzer's own -timeout
// is kept too, but its alarm may land in another thread of Qt and be missed.
class TimeBound {
 public:
  TimeBound();
  ~TimeBound();
  TimeBound(const TimeBound&) = delete;
  TimeBound& operator=(const TimeBound&) = delete;

 private:
  long long startNs_;
};

QByteArray Bytes(const uint8_t* data, size_t size);

// A per-process scratch folder (in /dev/shm when it exists, so that the
// flushes of atomic writes cost nothing) and a file in it holding data.
QString ScratchDir();
QString WriteScratchFile(const QString& name, const QByteArray& data);
QByteArray ReadWholeFile(const QString& path);

// The program's page text: the body decoded by its charset (none sent here)
// and the lines a fetch returns, joined as the movie look-ups join them.
QString PageSource(const QByteArray& body);
QString FetchedText(const QString& source);

// The decode-once probe. A page can show the literal text "&#x7e;" only by
// encoding its ampersand, as "&#x26;#x7e;". The probe page is the source
// without any other way to produce a "~" (no other "&", no backslash escapes
// of JSON, no percent escapes of addresses) and with every "~" replaced by
// that encoded literal: a parser that decodes once shows "&#x7e;", one that
// decodes twice shows "~". So no field parsed from the probe page may hold a "~".
QString DecodeOnceProbe(const QString& source);
inline bool DecodedTwice(const QString& field) { return field.contains(QLatin1Char('~')); }

qsizetype TotalSize(const QStringList& list);

}  // namespace fuzz
