// The settings file reader and writer (also the reader of detail files and templates).
#include <QRegularExpression>

#include "fuzzsupport.h"
#include "settings/inifile.h"

namespace {

// Section names as a first guess from the text; the file decides which exist.
QStringList GuessSections(const QByteArray& data) {
  static const QRegularExpression header(QStringLiteral("^\\s*\\[([^\\]\\r\\n]*)\\]"),
                                         QRegularExpression::MultilineOption);
  QStringList names{QString()};
  for (const QString& text : {QString::fromUtf8(data), QString::fromLatin1(data)})
    for (auto it = header.globalMatch(text); it.hasNext() && names.size() < 8;) names << it.next().captured(1);
  return names;
}

void Run(const QByteArray& data, IniFile::Encoding encoding) {
  const QString path = fuzz::WriteScratchFile(QStringLiteral("settings.ini"), data);
  const QString probeSection = QStringLiteral("quillon fuzz probe");
  const QString probeKey = QStringLiteral("ProbeKey");
  IniFile ini(path, encoding);
  if (!ini.loadError().isEmpty() || ini.SectionExists(probeSection)) return;

  // What the file holds before a write elsewhere.
  QList<std::pair<QString, QStringList>> before;
  for (const QString& section : GuessSections(data)) {
    if (!ini.SectionExists(section)) continue;
    QStringList values;
    for (const QString& key : ini.ReadSection(section)) values << key << ini.ReadString(section, key, QString());
    before.append({section, values});
  }

  const Result written = ini.WriteString(probeSection, probeKey, QStringLiteral("value 1"));
  FUZZ_CHECK("property", written.ok(), written.message());
  // Latin-1 text may come back as UTF-8 (two bytes a character), and a byte
  // that is not UTF-8 in a file read as UTF-8 as U+FFFD (three bytes).
  const qsizetype grown = fuzz::ReadWholeFile(path).size();
  FUZZ_CHECK("bound", grown <= 3 * data.size() + 128, QString::number(grown));

  // The new key reads back, and every key that was there reads as before.
  const IniFile again(path, encoding);
  FUZZ_CHECK("property", again.ReadString(probeSection, probeKey, QString()) == QLatin1String("value 1"), {});
  for (const auto& [section, values] : before) {
    QStringList now;
    for (const QString& key : again.ReadSection(section)) now << key << again.ReadString(section, key, QString());
    FUZZ_CHECK("property", now == values, section);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray bytes = fuzz::Bytes(data, size);
  Run(bytes, IniFile::Encoding::Utf8);
  Run(bytes, IniFile::Encoding::Latin1UnlessUtf8);
  return 0;
}
