// quillon files copy|move|delete and quillon folders rename: the Browse tab's
// file actions and bulk folder renaming on files named on the command line.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#include "app/cli/cli.h"
#include "collection/fileactions.h"
#include "core/textrules.h"

using namespace collection;

namespace {

const char* const kFilesUsage =
    "usage: quillon files copy --to DIR [--ignore-attributes] (FILES... | --list FILE)\n"
    "       quillon files move --to DIR [--ignore-attributes] (FILES... | --list FILE)\n"
    "       quillon files delete [--ignore-attributes] (FILES... | --list FILE)\n"
    "Copy and move keep each file's folder structure beneath DIR (/music/a.mp3 goes to DIR/music/a.mp3);\n"
    "copies replace files already there, moves never do. Delete removes the files for good.\n"
    "--ignore-attributes also acts on read-only files (their attribute is kept on the source).\n"
    "FILE holds one path a line (a list or an .m3u playlist).\n";

const char* const kFoldersUsage =
    "usage: quillon folders rename [--simulate] (FOLDERS... | --list FILE)\n"
    "Applies the folder replacement rules (quillon rules show folder) to the folder of every file and\n"
    "moves the file into the renamed folder; emptied folders are removed. A FOLDER stands for every\n"
    "file beneath it; FILE lists files one a line. --simulate only reports what would change.\n";

int Usage(CliContext& c, const char* usage, const QString& problem = {}) {
  if (!problem.isEmpty()) c.err << "quillon: " << problem << "\n";
  c.err << usage;
  return 2;
}

// The lines to work on: those of --list FILE and the positional arguments.
bool TakeLines(CliContext& c, CliArgs& a, const char* usage, QStringList& lines) {
  const std::optional<QStringList> listed = TakeListOption(c, a, QString());
  if (!listed) return false;
  lines = *listed;
  if (const QString unknown = a.UnknownOption(); !unknown.isEmpty()) {
    Usage(c, usage, "unknown option " + unknown);
    return false;
  }
  lines += a.rest();
  if (txt::CountNonBlank(lines) == 0) {
    Usage(c, usage, "no files given");
    return false;
  }
  return true;
}

// Messages of the core use CR line breaks; a console wants LF.
QString Console(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(u'\r', u'\n');
  return s;
}

int RunFileAction(CliContext& c, CliArgs& a, FileAction action) {
  const auto to = a.Take("--to");
  const bool ignoreAttributes = a.TakeFlag("--ignore-attributes");
  if (action == faDelete && to) return Usage(c, kFilesUsage, "delete takes no --to");
  if (action != faDelete && (!to || txt::IsBlank(*to))) return Usage(c, kFilesUsage, "give the folder with --to DIR");
  QStringList lines;
  if (!TakeLines(c, a, kFilesUsage, lines)) return 2;
  QString dest;
  if (action != faDelete) {
    // The window's folder dialog only offers folders that exist: a mistyped
    // name must not become a new folder tree somewhere.
    if (!QFileInfo(*to).isDir()) {
      c.err << "quillon: no such folder: " << *to << "\n";
      return 2;
    }
    dest = QFileInfo(*to).absoluteFilePath();
  }
  const FileActionResult r = ExecuteFileAction(lines, action, dest, ignoreAttributes);
  if (r.errors.isEmpty()) {
    c.out << "All Actions Executed successfully.\n";
    return 0;
  }
  c.err << Console(FileActionErrorReport(r.errors));
  return 1;
}

// A folder stands for every file beneath it, a file for itself; paths are made
// absolute so that the rules see the whole folder path, as in the window.
QStringList ExpandFolders(const QStringList& lines, QStringList* folders) {
  QStringList out;
  for (const QString& raw : lines) {
    const QString line = txt::Trim(raw);
    if (line.isEmpty()) continue;
    const QFileInfo info(line);
    if (!info.isDir() || info.isSymLink()) {
      out << info.absoluteFilePath();
      continue;
    }
    folders->append(QDir::cleanPath(info.absoluteFilePath()));
    QStringList files;
    QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    std::sort(files.begin(), files.end());
    out += files;
  }
  return out;
}

// The core removes the folder a file left once it is empty; beneath a folder
// named on the command line, its emptied parents go too, up to that folder.
// Folders that were empty before the run are never touched.
void RemoveEmptiedParents(const QString& fileDir, const QStringList& roots) {
  QString dir = QDir::cleanPath(fileDir);
  auto inside = [&roots](const QString& d) {
    return std::any_of(roots.begin(), roots.end(), [&d](const QString& r) { return d == r || d.startsWith(r + u'/'); });
  };
  while (inside(dir) && QDir().rmdir(dir)) {
    if (std::find(roots.begin(), roots.end(), dir) != roots.end()) break;
    dir = QFileInfo(dir).path();
  }
}

int RunFolderRename(CliContext& c, CliArgs& a) {
  const bool simulate = a.TakeFlag("--simulate");
  QStringList lines;
  if (!TakeLines(c, a, kFoldersUsage, lines)) return 2;
  QStringList folders;
  const QStringList files = ExpandFolders(lines, &folders);
  if (files.isEmpty()) {
    c.err << "quillon: the folders hold no files; nothing to rename\n";
    return 1;
  }
  const FolderRenameResult r = RenameFoldersByRules(files, c.app.rules.FolderRep.items(), simulate);
  if (!simulate)
    for (qsizetype i = 0; i < files.size(); ++i)
      if (r.lines[i] != files[i]) RemoveEmptiedParents(QFileInfo(files[i]).path(), folders);
  QString text = Console(FolderRenameResultText(r, simulate));
  if (!text.endsWith(u'\n')) text += u'\n';
  c.out << text;
  const QString errors = FolderRenameErrorText(r);
  if (errors.isEmpty()) return 0;
  c.err << Console(errors);
  return 1;
}

}  // namespace

// quillon files copy|move|delete ...
int RunFilesCli(CliContext& c) {
  const QString sub = c.args.value(0);
  CliArgs a(c.args.mid(1));
  if (sub == "copy") return RunFileAction(c, a, faCopy);
  if (sub == "move") return RunFileAction(c, a, faMove);
  if (sub == "delete") return RunFileAction(c, a, faDelete);
  return Usage(c, kFilesUsage, sub.isEmpty() ? QString() : "unknown files command \"" + sub + "\"");
}

// quillon folders rename ...
int RunFoldersCli(CliContext& c) {
  const QString sub = c.args.value(0);
  CliArgs a(c.args.mid(1));
  if (sub == "rename") return RunFolderRename(c, a);
  return Usage(c, kFoldersUsage, sub.isEmpty() ? QString() : "unknown folders command \"" + sub + "\"");
}
