/*
 * Turns title-file bytes into lines and lines back into bytes. Loading reads a regular file up to
 * a size cap and picks the encoding from a byte-order mark; without one it tries UTF-8 and falls
 * back to Latin-1, then splits the text into lines. Saving writes each line as UTF-8 followed by a
 * newline and replaces the file atomically.
 */
#include "titles/titlefiles.h"

#include <QStringDecoder>

#include "core/regularfile.h"
#include "core/textrules.h"

QStringList DecodeTitleText(const QByteArray& data) {
  if (const auto bom = QStringConverter::encodingForData(data)) {
    QStringDecoder dec(*bom, QStringConverter::Flag::ConvertInitialBom);
    QString text = dec.decode(data);
    // With ConvertInitialBom the mark stays in the decoded text as U+FEFF, so it is removed here.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return txt::SplitLines(text);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  QString text = utf8.decode(data);
  if (utf8.hasError()) text = QString::fromLatin1(data);
  return txt::SplitLines(text);
}

ResultOr<QStringList> LoadTitleFile(const QString& path) {
  const ResultOr<QByteArray> file = ReadRegularFile(path, kMaxTitleFileBytes);
  if (!file) return file.error();
  return DecodeTitleText(*file);
}

Result SaveTitleFile(const QString& path, const QStringList& lines) {
  QByteArray data;
  for (const QString& l : lines) {
    data += l.toUtf8();
    data += '\n';
  }
  return WriteFileAtomically(path, data);
}
