/*
 * Renames listed photos to numbered names or changes the case of their names, and keeps the list
 * lines up to date. RunRenameInSequence first builds a text sort key for every non-blank line,
 * either the photo's date written at a fixed width or its file name. It sorts the keys with ASCII
 * comparison and then runs the renames through RunListJob, so that sorted position pos gets number
 * start + pos. RunCaseChange maps job positions to non-blank line indices and renames each file to
 * its new-case name. Both jobs report every changed line through lineChanged.
 */
#include "photos/photorename.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/batchlog.h"
#include "core/fileops.h"
#include "core/prompts.h"
#include "core/textrules.h"
#include "photos/photoexif.h"

namespace {

// Counts local-time days from 1899-12-30, with the time of day as the fraction: 1900-01-01 12:00
// gives 2 + 0.5 = 2.5.
double ToDays(const QDateTime& when) {
  static const QDate epoch(1899, 12, 30);
  const QDateTime local = when.toLocalTime();
  return double(epoch.daysTo(local.date())) + double(local.time().msecsSinceStartOfDay()) / 86400000.0;
}

// With padZeros the number is padded to four digits: 7 gives "0007", while 12345 stays "12345".
QString Number(const RenameOptions& o, int n) {
  return o.padZeros ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : QString::number(n);
}

// A rename onto the file's own name has nothing to do, as long as the file
// is there.
Result RenameTo(const QString& from, const QString& to) {
  if (from != to) return RenameNoReplace(from, to);
  return FileExists(from) ? Result::Ok() : Result::FromErrno(ENOENT);
}

struct SortItem {
  QString key;
  int index = 0;
  QString path;
};

}  // namespace

double GetPhotoDate(const QString& path) {
  const ExifDateResult exif = ReadExifDateTimeOriginal(path);
  // When the file cannot be read as a JPEG there is no fallback to the modification time.
  if (!exif.ok) return -1;
  if (exif.original.isValid()) {
    const double d = ToDays(exif.original);
    // A date on or before 1899-12-30 gives d <= 0 and falls through to the modification time.
    if (d > 0) return d;
  }
  const QFileInfo fi(path);
  const QDateTime modified = fi.lastModified();
  if (!modified.isValid()) return -1;
  return ToDays(modified);
}

QString SanitizeNamePart(const QString& text) {
  if (txt::IsBlank(text)) return {};
  QString r = text;
  for (QChar& ch : r)
    if (QStringLiteral("\\/:*?\"<>|").contains(ch)) ch = u'_';
  return r;
}

QString RenameExample(const RenameOptions& o) {
  // The parts are used as typed, not sanitised the way RenameNewName does them.
  const QString s = o.name + Number(o, o.start) + "." + o.ext;
  return o.upperCase ? txt::UpperAscii(s) : s;
}

QString RenameNewName(const RenameOptions& o, int n) {
  const QString s = SanitizeNamePart(o.name) + Number(o, n) + "." + SanitizeNamePart(o.ext);
  return o.upperCase ? txt::UpperAscii(s) : s;
}

bool ConfirmRenameStart(int count, const RenameOptions& o, Prompts& prompts) {
  if (count == 0) {
    prompts.Message(PhotoEmptyListMessage());
    return false;
  }
  // The last number is start + count - 1, so with start 1 at most 9998 photos pass.
  if (o.start + count > 9999) {
    prompts.Message(
        QStringLiteral("The Number of photos to be renamed added to the Start value is greater than 9999.\r"
                       "Change the Start value or decrease the number of photos to be renamed."));
    return false;
  }
  if (!o.backup &&
      !prompts.Question(QStringLiteral("You have not selected to create back-ups of the original files.\n\r"
                                       "Do you want to continue with the rename process?"),
                        QStringLiteral("Rename Photos?"), false))
    return false;
  return true;
}

ListJobResult RunRenameInSequence(QStringList& lines, const RenameOptions& o, BatchLog& log, const JobHooks& hooks,
                                  const PhotoLineChanged& lineChanged) {
  ListJobResult res;
  const int total = txt::CountNonBlank(lines);

  // Order first: a photo without a usable date stops the job before any
  // file is renamed.
  QList<SortItem> items;
  for (int k = 0; k < lines.size(); ++k) {
    if (!hooks.IsRunning()) {
      res.stopped = true;
      return res;
    }
    const QString t = txt::Trim(lines[k]);
    if (t.isEmpty()) continue;
    QString key;
    if (o.byDate) {
      const double d = GetPhotoDate(t);
      // Covers the -1 of an unreadable photo as well as pre-epoch dates; the whole job stops with
      // only this one line logged.
      if (d <= 0) {
        log.Append(ItemLogLine(t, QStringLiteral("Unable to sort photos - Cannot determine the file date.")));
        return res;
      }
      // The fixed width of 21 with 14 decimals makes text order match numeric order: 2.5 becomes
      // "000002.50000000000000".
      key = QString::asprintf("%021.14f", d);
    } else {
      key = txt::ExtractFileName(t);
    }
    // The index is written as text, so equal dates or names keep list order
    // only as far as text order goes (10 before 2).
    items.append({key + "~" + QString::number(k), k, t});
  }
  // The keys must cover exactly the lines that CountNonBlank counted; a mismatch stops the job
  // before any file is renamed.
  if (items.size() != total) {
    log.Append(ItemLogLine(items.isEmpty() ? QString() : items.last().path,
                           QStringLiteral("Internal error - Unable to sort photos.")));
    return res;
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const SortItem& a, const SortItem& b) { return txt::CompareTextAscii(a.key, b.key) < 0; });

  // Every photo uses up its number, also when its back-up or rename failed.
  const auto renameOne = [&](int pos) {
    const SortItem& item = items[pos];
    const QString& path = item.path;
    ResultOr<QString> backup = QString();  // the back-up's path, empty without one
    // The back-up starts as an empty success, so the check below passes when no back-up is asked
    // for.
    if (o.backup) backup = BackUpPhoto(path);
    if (!backup) return backup.error();
    // The number comes from the sorted position, not the list index, so numbers follow date or
    // name order.
    const QString target = txt::ExtractFilePath(path) + RenameNewName(o, o.start + pos);
    const Result r = RenameTo(path, target);
    if (!r.ok()) {
      // The photo keeps its name, so its back-up goes again: a retry must
      // not find it in the way.
      if (!backup->isEmpty()) (void)DeleteFileAt(*backup);
      return Result::Fail(r.kind(), QStringLiteral("Unable to rename file - ") + r.message() + ".", r.systemError());
    }
    // The line at the photo's original index takes the full new path.
    lines[item.index] = target;
    if (lineChanged) lineChanged(item.index, target);
    return Result::Ok();
  };
  return RunListJob(
      int(items.size()), hooks, &log, [&items](int pos) { return items[pos].path; }, renameOne);
}

QString ChangeNameCase(const QString& fileName, bool upper, CaseWhat what) {
  auto cased = [upper](const QString& s) { return upper ? txt::UpperAscii(s) : txt::LowerAscii(s); };
  const QString ext = txt::ExtractFileExt(fileName);
  const QString base = fileName.left(fileName.size() - ext.size());
  switch (what) {
    case CaseWhat::NameAndExt:
      return cased(fileName);
    case CaseWhat::NameOnly:
      return cased(base) + ext;
    case CaseWhat::ExtOnly:
      return base + cased(ext);
  }
  // Only reached for a value outside the three CaseWhat cases.
  return fileName;
}

ListJobResult RunCaseChange(QStringList& lines, bool upper, CaseWhat what, BatchLog& log, const JobHooks& hooks,
                            const PhotoLineChanged& lineChanged) {
  // Positions skip blank lines, while updates still land on the right line index.
  QList<int> named;  // the indices of the non-blank lines
  for (int i = 0; i < lines.size(); ++i)
    if (!txt::IsBlank(lines[i])) named << i;
  const auto path = [&](int pos) { return txt::Trim(lines[named[pos]]); };
  const auto changeOne = [&](int pos) {
    const int i = named[pos];
    const QString from = path(pos);
    const QString target = txt::ExtractFilePath(from) + ChangeNameCase(txt::ExtractFileName(from), upper, what);
    // A name already in the wanted case only has its existence checked, and it counts as done.
    const Result r = RenameTo(from, target);
    if (!r.ok())
      return Result::Fail(r.kind(), QStringLiteral("Unable to change case of file - ") + r.message() + ".",
                          r.systemError());
    // The list is told of a line only when the name really changed.
    if (target != from) {
      lines[i] = target;
      if (lineChanged) lineChanged(i, target);
    }
    return Result::Ok();
  };
  return RunListJob(int(named.size()), hooks, &log, path, changeOne);
}
