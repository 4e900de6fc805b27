#pragma once
// File operations with the rules the program needs: renames and moves that
// never replace an existing target, copies, deletes and the read-only
// attribute (no owner write permission).

#include <sys/types.h>

#include <QString>

#include "core/result.h"

// Renames within one file system; fails with "File exists" when the target exists.
Result RenameNoReplace(const QString& from, const QString& to);
// Like RenameNoReplace, and across file systems by copy + fsync + delete.
Result MoveNoReplace(const QString& from, const QString& to);
// Copies a file; with overwrite=false an existing target is an error. The copy
// is written to a temporary file beside the target first.
Result CopyFileTo(const QString& from, const QString& to, bool overwrite);
// Replaces target by source atomically (same folder); target need not exist.
Result ReplaceFile(const QString& source, const QString& target);
Result DeleteFileAt(const QString& path);
// Moves a file to the desktop trash, from where the user can restore it.
Result MoveToTrash(const QString& path);
bool FileExists(const QString& path);
bool DirExists(const QString& path);
// Creates the folder and any missing parents.
bool ForceDirectories(const QString& path);

bool IsReadOnly(const QString& path);
// "Clear attributes": gives the owner write permission.
Result ClearReadOnly(const QString& path);
Result SetReadOnly(const QString& path, bool readOnly);

// Writes data to path through a temporary file and a rename, so a crash never
// leaves a half-written file.
Result WriteFileAtomically(const QString& path, const QByteArray& data);

// A new file with a short hidden name of its own in the folder of a target: it
// is filled and flushed there, then takes the target's place in one rename, so
// the target is never seen half-written. The name is short so that it fits
// wherever the target's name fits. Until it has taken a place, the file is
// removed when the object goes.
class TempFileBeside {
 public:
  TempFileBeside() = default;
  ~TempFileBeside();
  TempFileBeside(const TempFileBeside&) = delete;
  TempFileBeside& operator=(const TempFileBeside&) = delete;

  // Creates the empty file beside target with mode (the umask applied).
  Result Create(const QString& target, mode_t mode = 0666);
  Result Append(const char* data, qint64 size);
  // Appends len bytes of the open file in, from offset from. The kernel
  // copies (or shares blocks) where it can; plain reads otherwise. A file
  // that ends before from + len is a failure.
  Result AppendRange(int in, qint64 from, qint64 len);
  // Appends everything left to read from in.
  Result AppendRest(int in);
  Result SetMode(mode_t mode);
  // Starts writing the file to disk without waiting for it.
  void StartFlush();
  // Waits until the file is on disk; a failure to write it (a full disk)
  // shows here at the latest. File systems that cannot flush are taken at
  // their word.
  Result Flush();
  // Renames the file over target, replacing whatever is there.
  Result Replace(const QString& target);
  // Renames the file to target, which must not exist.
  Result PublishNoReplace(const QString& target);

  int fd() const { return fd_; }
  qint64 bytes() const { return bytes_; }
  const QString& path() const { return path_; }

 private:
  Result Close();

  int fd_ = -1;
  qint64 bytes_ = 0;
  QString path_;
};
