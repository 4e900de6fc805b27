#pragma once
// Reading files a user named without trusting what they are. A named pipe
// must not stall the program and a device such as /dev/zero must not fill its
// memory, so a file is opened without blocking, must turn out to be a regular
// file, and is read only up to a limit the caller sets.
//
// A refusal by the system carries its error number and text; a file that is
// not a regular one, or is larger than the limit, is ErrorKind::Invalid with
// NotRegularFileText() or FileTooLargeText().

#include <QByteArray>
#include <QString>

#include "core/result.h"

// A regular file opened for reading. The descriptor is in blocking mode; the
// caller closes it.
struct OpenedFile {
  int fd = -1;
  qint64 size = 0;  // the size the system reported when it was opened (0 for /proc files)
};

// Opens path for reading (following links) and refuses anything but a
// regular file.
ResultOr<OpenedFile> OpenRegularFile(const QString& path);

// Reads a whole regular file of at most maxBytes.
ResultOr<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes);

// Reads at most maxBytes from the start of a regular file (a short file gives
// what it has).
ResultOr<QByteArray> ReadRegularFileHead(const QString& path, qint64 maxBytes);

// The texts of the refusals, for callers that word their own messages.
QString NotRegularFileText();
QString FileTooLargeText(qint64 maxBytes);
