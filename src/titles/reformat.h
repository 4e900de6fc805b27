#pragma once
// Re-formatting titles by a pattern of field tags: %A% artist, %T% title,
// %M% album, %N% track number, with literal separators between them.

#include <QString>
#include <QStringList>

struct ReformatCase {
  bool UpperArtist = false, UpperTitle = false, UpperAlbum = false;
  bool LowerArtist = false, LowerTitle = false, LowerAlbum = false;
};

// The value of one field of line according to format (already trimmed). A
// field whose separators are missing from the line is empty; fields are read
// from left to right, so a later field looks for its separator after the
// earlier ones.
QString ExtractPatternField(const QString& format, const QString& line, const QString& tag);
// The new line: newFormat (already trimmed) with its tags replaced by the
// values, after the case options (lower case wins when both are set).
QString ComposePattern(const QString& newFormat, QString artist, QString title, QString album, const QString& track,
                       const ReformatCase& cases = {});
// One line re-formatted from currentFormat to newFormat (both trimmed here).
QString ReformatLine(const QString& line, const QString& currentFormat, const QString& newFormat,
                     const ReformatCase& cases = {});
// Every line, blank ones included.
QStringList ReformatLines(const QStringList& lines, const QString& currentFormat, const QString& newFormat,
                          const ReformatCase& cases = {});
