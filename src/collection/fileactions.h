#pragma once
// Copy, move or delete every file of the list, and renaming the folders of
// the listed files by the folder rules.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/filelist.h"
#include "core/listjob.h"
#include "core/prompts.h"
#include "rules/rulelists.h"

namespace collection {

enum FileAction { faCopy = 0, faMove = 1, faDelete = 2 };

// The place of source under dest with the original folder structure kept
// (a drive colon is dropped, so nothing can land outside dest).
QString MirrorTarget(const QString& destFolder, const QString& source);

// A list line back into a path: an entry written as name|folder becomes folder + name.
QString LinePath(const QString& line);

struct FileActionResult {
  QStringList lines;   // the list afterwards: non-blank lines, trimmed
  QStringList errors;  // "• ..." lines
  bool cancelled = false;
};

// Every non-blank line in turn until the job is stopped; progress counts the
// non-blank lines.
FileActionResult ExecuteFileAction(const QStringList& lines, FileAction action, const QString& destFolder,
                                   bool ignoreAttributes, const JobHooks& hooks = {});

// "Execute Action errors:" report body (also what goes to the clipboard).
QString FileActionErrorReport(const QStringList& errors);

struct FolderRenameResult {
  QStringList lines;    // the list afterwards (moved files carry their new path)
  QStringList results;  // sorted, without duplicates
  QStringList errors;
};

// Applies the folder rules ("find|replace", case ignored, matched as
// IndexOfRuleMatch does) to the folder of every listed file; moves the files unless simulate is set.
FolderRenameResult RenameFoldersByRules(const QStringList& lines, const QStringList& folderRules, bool simulate);

// The messages shown after a folder renaming run: the result text and,
// when there were errors, the error text (empty otherwise).
QString FolderRenameResultText(const FolderRenameResult& r, bool simulate);
QString FolderRenameErrorText(const FolderRenameResult& r);

// The whole run on the file list and the folder rules: the list takes the new
// paths and the result (and any errors) is shown.
FolderRenameResult RunFolderRenaming(FileListAccess& fileList, const RuleLists& rules, Prompts& prompts, bool simulate);

}  // namespace collection
