#pragma once
// Title files: plain text, one title per line. Read as UTF-8 unless a
// byte-order mark names another encoding; text that is not valid UTF-8 is
// read as Latin-1 so that no character is lost. Written as UTF-8.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/fileops.h"

// Title files are small; anything larger is not one.
inline constexpr qint64 kMaxTitleFileBytes = 16LL * 1024 * 1024;

// Reads a title file. Only a regular file of at most kMaxTitleFileBytes is
// read (a named pipe or a device is refused without waiting).
ResultOr<QStringList> LoadTitleFile(const QString& path);
QStringList DecodeTitleText(const QByteArray& data);
Result SaveTitleFile(const QString& path, const QStringList& lines);
