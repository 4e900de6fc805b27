#pragma once
// The program's string rules in one place: 1-based positions, copies that stop
// at the end of the text, trimming of every code up to 32 and ASCII-only case
// folding. Callers use these instead of re-deriving indexOf()+1 arithmetic.

#include <QString>
#include <QStringList>

namespace txt {

// 1-based position of the first occurrence of sub in s, 0 when absent (or sub is empty).
int Pos(const QString& sub, const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Like Pos, searching from the 1-based position from.
int PosEx(const QString& sub, const QString& s, int from, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// count characters from the 1-based index; stops at the end of s, empty for index beyond it.
QString Copy(const QString& s, int index, int count);
// The text from the 1-based index to the end.
QString CopyFrom(const QString& s, int index);
// Character at a 1-based index, or QChar() when out of range.
QChar CharAt(const QString& s, int index);

// Removes leading/trailing characters whose code is at most 32.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
bool IsBlank(const QString& s);

// Case folding of the letters a-z only; other characters are left alone.
QString UpperAscii(const QString& s);
QString LowerAscii(const QString& s);
bool SameTextAscii(const QString& a, const QString& b);
int CompareTextAscii(const QString& a, const QString& b);

// Every occurrence replaced.
QString ReplaceAll(const QString& s, const QString& from, const QString& to,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive);

// File-name parts. Extensions include their dot; paths end with the separator.
QString ExtractFileExt(const QString& path);
QString ExtractFileName(const QString& path);
QString ExtractFilePath(const QString& path);
QString ExtractFileDir(const QString& path);
// Replaces everything from the last "." of the name (or appends when there is none).
QString ChangeFileExt(const QString& path, const QString& ext);
QString IncludeTrailingSeparator(const QString& path);
QString ExcludeTrailingSeparator(const QString& path);

// Splits text at CR LF, LF or CR.
QStringList SplitLines(const QString& text);
int CountNonBlank(const QStringList& lines);
QStringList NonBlankLines(const QStringList& lines);

}  // namespace txt

// Characters a file name cannot hold: \ / : * ? " < > |
bool IsIllegalChar(QChar c);
// Deletes every illegal character; nothing is trimmed.
QString RemoveIllegalChars(const QString& s);
QString RemoveIllegalCharsAndTrim(const QString& s);
