#pragma once
// Renaming photos in a numbered sequence and changing the case of their file
// names. The loops work on the file list's lines and report through
// PhotoJobHooks, so the Photos tab and the command line share them.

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

struct PhotoJobResult {
  bool stopped = false;  // the user stopped the job
  int done = 0;          // files renamed / changed
};

// Renames every non-blank line of lines (updated in place) in date or name
// order. Failures go to log.
PhotoJobResult RunRenameInSequence(QStringList& lines, const RenameOptions& o, BatchLog& log,
                                   const PhotoJobHooks& hooks);

enum class CaseWhat { NameAndExt = 1, NameOnly = 2, ExtOnly = 3 };

// The new file name of a case change.
QString ChangeNameCase(const QString& fileName, bool upper, CaseWhat what);

PhotoJobResult RunCaseChange(QStringList& lines, bool upper, CaseWhat what, BatchLog& log, const PhotoJobHooks& hooks);
