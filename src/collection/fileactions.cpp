/*
 * Copies, moves or deletes the file named by each non-blank list line, and renames the folders of
 * listed files by find/replace rules. ExecuteFileAction collects the indices of non-blank lines
 * and has RunListJob call ActOnFile for each one. ActOnFile rewrites its line in place, a moved
 * file taking its new path and a deleted file an empty line, and failures go to a BatchLog.
 * RenameFoldersByRules applies the rules in turn to each file's folder and moves the file unless
 * simulating. RunFolderRenaming runs that on the shared file list and shows the result and error
 * texts.
 */
#include "collection/fileactions.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/batchlog.h"
#include "core/fileops.h"
#include "core/listjob.h"
#include "core/textrules.h"
#include "rules/rulelists.h"

namespace collection {

QString MirrorTarget(const QString& destFolder, const QString& source) {
  // Work on the absolute, cleaned path so that ".." parts cannot climb out
  // of the destination.
  QString rel = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
  // "C:/Music/a.mp3" becomes "C/Music/a.mp3" and then, as a Unix path would, loses its leading
  // slashes. With destFolder "/backup" the result is "/backup/C/Music/a.mp3".
  if (rel.size() >= 2 && rel.at(1) == u':' && rel.at(0).isLetter()) rel.remove(1, 1);
  while (rel.startsWith(u'/') || rel.startsWith(u'\\')) rel.remove(0, 1);
  return txt::IncludeTrailingSeparator(destFolder) + rel;
}

QString LinePath(const QString& line) {
  const qsizetype bar = line.indexOf(u'|');
  if (bar < 0) return line;
  // Only the first bar splits the line, and the folder is joined as written: "a.mp3|/music/" gives
  // "/music/a.mp3".
  return line.mid(bar + 1) + line.left(bar);
}

namespace {

// One file of the list; a failure's message is its log line after the bullet.
// A moved file's line takes its new path, a deleted file's line is cleared.
Result ActOnFile(QString& line, FileAction action, const QString& destFolder, bool ignoreAttributes) {
  const QString path = LinePath(txt::Trim(line));
  // A missing file leaves its line unchanged.
  if (!FileExists(path))
    return Result::Fail(ErrorKind::NotFound, QStringLiteral("File: ") + path + QStringLiteral(" does not exist!"));
  const QString what = action == faCopy ? QStringLiteral("Copy Error: ") : QStringLiteral("Move Error: ");
  QString target;
  if (action != faDelete) {
    target = MirrorTarget(destFolder, path);
    // A failure here is not checked; the copy or move below then fails and reports it.
    ForceDirectories(txt::ExtractFileDir(target));
  }
  // A destination that maps a file onto itself (the destination "/") would
  // replace the file by its own copy, or fail half-way through.
  if (action != faDelete && QFileInfo::exists(target) &&
      QFileInfo(target).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
    return Result::Fail(ErrorKind::Refused, what + path + QStringLiteral(" to ") + target +
                                                QStringLiteral(" - the target is the file itself"));
  // The attribute is touched only when ignoreAttributes is set.
  const bool wasReadOnly = ignoreAttributes && IsReadOnly(path);
  // When this fails, the copy, move or delete below says why.
  if (wasReadOnly) (void)ClearReadOnly(path);
  Result outcome;
  if (action == faCopy) {
    outcome = CopyFileTo(path, target, true);
  } else if (action == faMove) {
    outcome = MoveNoReplace(path, target);
    // A failed move keeps the old line.
    if (outcome.ok()) line = target;
  } else {
    outcome = DeleteFileAt(path);
    if (outcome.ok()) line.clear();
  }
  // Restores read-only on the source whenever it still exists, that is after a copy or a failed
  // move.
  if (wasReadOnly && action != faDelete && FileExists(path)) (void)SetReadOnly(path, true);
  if (outcome.ok()) return outcome;
  const QString where =
      action == faDelete ? QStringLiteral("Delete Error: ") + path : what + path + QStringLiteral(" to ") + target;
  // The kind and system error of the failed operation are kept; only the message gains the paths.
  return Result::Fail(outcome.kind(), where + QStringLiteral(" - ") + outcome.message(), outcome.systemError());
}

}  // namespace

FileActionResult ExecuteFileAction(const QStringList& lines, FileAction action, const QString& destFolder,
                                   bool ignoreAttributes, const JobHooks& hooks) {
  FileActionResult res;
  // ActOnFile edits these lines through the reference chosen by named[pos], so the original list
  // stays untouched.
  QStringList work = lines;
  QList<qsizetype> named;  // the indices of the non-blank lines
  for (qsizetype i = 0; i < work.size(); ++i)
    if (!txt::IsBlank(work[i])) named << i;
  BatchLog errors;
  // pos runs over named, so progress and the job's count cover only non-blank lines.
  const ListJobResult run = RunListJob(int(named.size()), hooks, &errors, {}, [&](int pos) {
    return ActOnFile(work[named[pos]], action, destFolder, ignoreAttributes);
  });
  // Lines emptied by a delete are dropped here.
  for (const QString& l : work)
    if (!txt::IsBlank(l)) res.lines.append(txt::Trim(l));
  res.errors = errors.lines();
  res.cancelled = run.stopped || !hooks.IsRunning();
  return res;
}

QString FileActionErrorReport(const QStringList& errors) {
  QString s = QStringLiteral("Execute Action errors:\n\n");
  for (const QString& e : errors) s += e + u'\n';
  return s;
}

static bool LessCaseIgnored(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  // Ties are broken case-sensitively, so "A" sorts before "a" and std::unique later removes only
  // exact duplicates.
  return c != 0 ? c < 0 : a < b;
}

FolderRenameResult RenameFoldersByRules(const QStringList& lines, const QStringList& folderRules, bool simulate) {
  FolderRenameResult res;
  res.lines = lines;
  QList<QPair<QString, QString>> rules;
  for (const QString& entry : folderRules) {
    const Rule r = SplitRule(entry);
    if (r.find.isEmpty()) continue;  // an empty find text changes nothing
    rules.append({r.find, r.replace});
  }
  const QChar q(u'"');
  for (qsizetype i = 0; i < res.lines.size(); ++i) {
    const QString line = res.lines[i];
    if (txt::IsBlank(line)) continue;
    const QString name = txt::ExtractFileName(line);
    const QString dir = txt::ExcludeTrailingSeparator(txt::ExtractFilePath(line));
    QString renamed = dir;
    for (const auto& [find, rep] : rules)
      renamed = txt::Trim(ReplaceRuleMatches(renamed, find, rep, Qt::CaseInsensitive));
    // Folders left unchanged produce no result line and no move.
    if (renamed == dir) continue;
    if (simulate) {
      // Simulation touches no file and leaves the lines as they were.
      res.results.append(q + dir + q + QStringLiteral(" will be changed to ") + q + renamed + q);
      continue;
    }
    const QString from = dir + u'/' + name;
    // A rule that empties the folder or makes it relative would move the
    // file somewhere unrelated; such a line is reported instead.
    if (renamed.isEmpty() || (QDir::isAbsolutePath(dir) && !QDir::isAbsolutePath(renamed))) {
      res.errors.append(QStringLiteral("Unable to move File: ") + q + from + q +
                        QStringLiteral(" - the renamed folder \"") + renamed + QStringLiteral("\" is not valid"));
      continue;
    }
    // The result of creating the folder is not checked; a missing folder shows up as a move error.
    if (!DirExists(renamed)) ForceDirectories(renamed);
    const QString to = renamed + u'/' + name;
    const Result r = MoveNoReplace(from, to);
    if (r.ok()) {
      res.lines[i] = to;
      res.results.append(q + dir + q + QStringLiteral(" changed to ") + q + renamed + q);
    } else {
      res.errors.append(QStringLiteral("Unable to move File: ") + q + from + q + QStringLiteral(" - ") + r.message());
    }
    // Tried after every file, moved or not; it succeeds only once the last file has left the
    // folder.
    QDir().rmdir(dir);  // only succeeds once the folder is empty
  }
  // Files in the same folder each add the same line, so sorting and removing duplicates leaves one
  // line per folder.
  std::sort(res.results.begin(), res.results.end(), LessCaseIgnored);
  res.results.erase(std::unique(res.results.begin(), res.results.end()), res.results.end());
  return res;
}

QString FolderRenameResultText(const FolderRenameResult& r, bool simulate) {
  if (r.results.isEmpty()) return QStringLiteral("No folders required renaming");
  QString s = simulate ? QStringLiteral("Folders to be renamed:\n\n") : QStringLiteral("Folders renamed:\n\n");
  for (const QString& l : r.results) s += l + u'\n';
  return s;
}

QString FolderRenameErrorText(const FolderRenameResult& r) {
  // An empty text means RunFolderRenaming shows no warning.
  if (r.errors.isEmpty()) return {};
  QString s = QStringLiteral("File move errors:\n\n");
  for (const QString& l : r.errors) s += l + u'\n';
  return s;
}

FolderRenameResult RunFolderRenaming(FileListAccess& fileList, const RuleLists& rules, Prompts& prompts,
                                     bool simulate) {
  FolderRenameResult r = RenameFoldersByRules(fileList.Lines(), rules.FolderRep.items(), simulate);
  // Only a real run replaces the list; a simulation just reports.
  if (!simulate) fileList.SetLines(r.lines);
  prompts.Message(FolderRenameResultText(r, simulate));
  const QString errors = FolderRenameErrorText(r);
  if (!errors.isEmpty()) prompts.Message(errors, {}, MsgKind::Warning);
  return r;
}

}  // namespace collection
