#pragma once
// Renaming photos in a numbered sequence and changing the case of their file
// names. The jobs work on the file list's lines and report through JobHooks,
// so the Photos tab and the command line share them.

#include <QString>
#include <QStringList>

#include "photos/photojob.h"

class BatchLog;
class Prompts;

// Date taken as days since 1899-12-30 (fraction = time of day): the EXIF
// DateTimeOriginal when present, else the file's modification time; -1 when
// the file cannot be opened or is not a JPEG whose metadata can be read.
double GetPhotoDate(const QString& path);

// Empty for a blank text; otherwise the text with \ / : * ? " < > | made "_".
QString SanitizeNamePart(const QString& text);

struct RenameOptions {
  int start = 1;
  QString name = QStringLiteral("IMG_");
  QString ext = QStringLiteral("JPG");
  bool padZeros = true;
  bool upperCase = true;
  bool byDate = false;
  bool backup = true;
};

// The example label: name + start number + "." + ext, as typed.
QString RenameExample(const RenameOptions& o);
// The new file name for number n (name parts sanitised).
QString RenameNewName(const RenameOptions& o, int n);

// The checks before a rename starts: the empty list, the 9999 limit and the
// question when no back-ups are made. False: do not start.
bool ConfirmRenameStart(int count, const RenameOptions& o, Prompts& prompts);

// Renames every non-blank line of lines (updated in place, each change also
// told to lineChanged) in date or name order. Failures go to log; done counts
// the files renamed.
ListJobResult RunRenameInSequence(QStringList& lines, const RenameOptions& o, BatchLog& log, const JobHooks& hooks,
                                  const PhotoLineChanged& lineChanged = {});

enum class CaseWhat { NameAndExt = 1, NameOnly = 2, ExtOnly = 3 };

// The new file name of a case change.
QString ChangeNameCase(const QString& fileName, bool upper, CaseWhat what);

// Changes the case of every non-blank line's file name, as RunRenameInSequence
// does its renames.
ListJobResult RunCaseChange(QStringList& lines, bool upper, CaseWhat what, BatchLog& log, const JobHooks& hooks,
                            const PhotoLineChanged& lineChanged = {});
