/*
 * The shared list helpers are built on the two virtual accessors: each reads a fresh copy through
 * Lines and, when it changes anything, writes the whole list back with SetLines.
 */
#include "core/filelist.h"

#include "core/textrules.h"

QStringList FileListAccess::NonBlankLines() const { return txt::NonBlankLines(Lines()); }

int FileListAccess::CountNonBlankLines() const { return txt::CountNonBlank(Lines()); }

bool FileListAccess::ListHasItems() const {
  for (const QString& l : Lines())
    if (!txt::IsBlank(l)) return true;
  return false;
}

void FileListAccess::ReplaceLine(const QString& oldLine, const QString& newLine) {
  QStringList l = Lines();
  const qsizetype i = l.indexOf(oldLine);
  if (i < 0) return;
  l[i] = newLine;
  SetLines(l);
}

void FileListAccess::RemoveLine(const QString& line) {
  QStringList l = Lines();
  if (l.removeOne(line)) SetLines(l);
}
