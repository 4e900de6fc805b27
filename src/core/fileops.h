#pragma once
// File operations with the rules the program needs: renames and moves that
// never replace an existing target, copies, deletes and the read-only
// attribute (no owner write permission).

#include <QString>

struct FileResult {
  bool ok = true;
  QString error;  // the system's error text when !ok

  static FileResult Ok() { return {}; }
  static FileResult Fail(const QString& e) { return {false, e}; }
  explicit operator bool() const { return ok; }
};

// Renames within one file system; fails with "File exists" when the target exists.
FileResult RenameNoReplace(const QString& from, const QString& to);
// Like RenameNoReplace, and across file systems by copy + fsync + delete.
FileResult MoveNoReplace(const QString& from, const QString& to);
// Copies a file; with overwrite=false an existing target is an error. The copy
// is written to a temporary file beside the target first.
FileResult CopyFileTo(const QString& from, const QString& to, bool overwrite);
// Replaces target by source atomically (same folder); target need not exist.
FileResult ReplaceFile(const QString& source, const QString& target);
FileResult DeleteFileAt(const QString& path);
bool FileExists(const QString& path);
bool DirExists(const QString& path);
// Creates the folder and any missing parents.
bool ForceDirectories(const QString& path);

bool IsReadOnly(const QString& path);
// "Clear attributes": gives the owner write permission.
FileResult ClearReadOnly(const QString& path);
FileResult SetReadOnly(const QString& path, bool readOnly);

// Writes data to path through a temporary file and a rename, so a crash never
// leaves a half-written file.
FileResult WriteFileAtomically(const QString& path, const QByteArray& data);
