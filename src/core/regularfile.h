#pragma once
// Reading files a user named without trusting what they are. A named pipe
// must not stall the program and a device such as /dev/zero must not fill its
// memory, so a file is opened without blocking, must turn out to be a regular
// file, and is read only up to a limit the caller sets.

#include <QByteArray>
#include <QString>

struct RegularFileRead {
  bool ok = false;
  QByteArray data;
  QString error;        // the cause when !ok: a system error text or one of ours
  int systemError = 0;  // errno when the system refused, else 0
};

// Opens path for reading (following links) and refuses anything but a regular
// file. Returns the open descriptor, or -1 with the cause in *error. The
// descriptor is in blocking mode again when returned; the caller closes it.
// systemError, when given, receives errno for a refusal by the system.
int OpenRegularFile(const QString& path, QString* error, qint64* size = nullptr, int* systemError = nullptr);

// Reads a whole regular file of at most maxBytes.
RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes);

// Reads at most maxBytes from the start of a regular file (a short file gives
// what it has).
RegularFileRead ReadRegularFileHead(const QString& path, qint64 maxBytes);

// The texts of the refusals, for callers that word their own messages.
QString NotRegularFileText();
QString FileTooLargeText(qint64 maxBytes);
