#pragma once
// File operations with the rules the program needs: renames and moves that
// never replace an existing target, copies, deletes and the read-only
// attribute (no owner write permission).

#include <QString>

#include "core/result.h"

// The name file operations used before every core operation shared Result;
// kept while callers move over.
using FileResult = Result;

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
