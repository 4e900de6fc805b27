/*
 * Runs the movie list's batch jobs and fills each row's status cells. StatusCells decides a row's
 * Yes/No cells from pictures beside the movie and from the detail folder's poster and text file,
 * trying the name cut before its bracketed year when the full name is not there. Each Run* job
 * hands a per-row lambda to RunRows, which passes it to RunListJob with the context's hooks and
 * log. The lambda returns a Result whose failure text becomes the row's log line. When a job moves
 * a file or folder, MoveRow or MoveRowsBelow updates the rows and the file list, and Changed
 * reports each changed row to the hooks.
 */
#include "movies/moviebatch.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "core/fileops.h"
#include "core/textrules.h"
#include "movies/moviename.h"
#include "titles/cleanup.h"

using txt::Trim;

namespace movies {

namespace {

// The picture extensions tried, in this order; FindLocalMovieFiles keeps the first one that
// exists.
const char* const kPictureExts[] = {".jpg", ".bmp", ".gif"};

// IsYes reads these cells back and counts any cell whose upper-cased text contains "YES".
QString YesNo(bool yes) { return QString::fromLatin1(yes ? kYes : kNo); }

// The extension is appended directly, so "/m/Film" checks "/m/Film.jpg", "/m/Film.bmp" and
// "/m/Film.gif", stopping at the first hit.
bool AnyPicture(const QString& pathWithoutExt) {
  for (const char* ext : kPictureExts)
    if (QFileInfo::exists(pathWithoutExt + QLatin1String(ext))) return true;
  return false;
}

// The detail folder's file for name N with the extension, else for N cut before its year.
QString DetailFolderFile(const QString& detailDir, const QString& n, const QString& ext) {
  const QString dir = txt::IncludeTrailingSeparator(detailDir);
  const QString first = dir + txt::ChangeFileExt(n, ext);
  if (QFileInfo::exists(first)) return first;
  // The fallback path is returned whether it exists or not, so every caller tests it itself.
  return dir + txt::ChangeFileExt(StripBracketYear(n, true, false), ext);
}

// The About cell is Yes for a picture named like the movie or a picture under the configured about
// name, and the Folder cell for a picture under the folder name; both are looked for in the
// movie's folder.
void StatusCells(MovieRow& row, const QString& p, bool singleRow, const MovieStatusContext& c) {
  const QString f = txt::ExtractFilePath(p);
  row.about = YesNo(AnyPicture(txt::ChangeFileExt(p, QString())) || AnyPicture(f + Trim(c.aboutName)));
  row.folder = YesNo(AnyPicture(f + Trim(c.folderName)));
  QString n = txt::ExtractFileName(p);
  // A single-row refresh turns dots into blanks and adds ".mov" so the extension can be swapped:
  // "Mr.Smith.avi" -> "Mr Smith.mov" -> looks for "Mr Smith.txt" and "Mr Smith.jpg".
  if (singleRow) n = txt::ChangeFileExt(n, QString()).replace(u'.', u' ') + QStringLiteral(".mov");
  row.poster = YesNo(QFileInfo::exists(DetailFolderFile(c.detailDir, n, QStringLiteral(".jpg"))));
  row.detail = YesNo(QFileInfo::exists(DetailFolderFile(c.detailDir, n, QStringLiteral(".txt"))));
}

// out + "/" + path without ":" ("/out" + "/films/m.avi" -> "/out/films/m.avi").
QString MirrorPath(const QString& outputFolder, const QString& path) {
  // cleanPath folds "..", so "/out" + "/../etc/x" gives "/etc/x", which MirrorPathInside then
  // rejects by its prefix test.
  return QDir::cleanPath(txt::IncludeTrailingSeparator(Trim(outputFolder)) + QString(Trim(path)).remove(u':'));
}

// The dummy or image folder of a row below the output folder, or nothing when the row's
// path would leave it ("..", or a link inside the output folder that points elsewhere).
std::optional<QString> MirrorPathInside(const QString& outputFolder, const QString& path) {
  const QString mirror = MirrorPath(outputFolder, path);
  const QString top = QDir::cleanPath(Trim(outputFolder));
  // A textual test first: it catches any ".." that cleanPath let climb above the output folder.
  if (!mirror.startsWith(txt::IncludeTrailingSeparator(top))) return std::nullopt;
  // canonicalFilePath is empty for a folder that does not exist, so a missing output folder
  // refuses every row.
  const QString resolvedTop = QFileInfo(top).canonicalFilePath();
  if (resolvedTop.isEmpty()) return std::nullopt;
  // The deepest part of the path that exists, resolved, must lie inside the resolved top.
  QString p = mirror;
  // Climbs from the mirror path to its deepest existing ancestor. Resolving that ancestor follows
  // links, so a link inside the output folder that points elsewhere resolves outside and fails. On
  // success the unresolved mirror path is returned.
  for (;;) {
    const QString resolved = QFileInfo(p).canonicalFilePath();
    if (!resolved.isEmpty())
      return resolved == resolvedTop || resolved.startsWith(txt::IncludeTrailingSeparator(resolvedTop))
                 ? std::optional<QString>(mirror)
                 : std::nullopt;
    const QString parent = txt::ExcludeTrailingSeparator(txt::ExtractFilePath(p));
    // At the root the parent is no shorter than the path, which ends the loop when nothing along
    // the path exists.
    if (parent.size() >= p.size()) return std::nullopt;
    p = parent;
  }
}

void Log(MovieBatchContext& c, const QString& path, const QString& text) { c.log.Append(ItemLogLine(path, text)); }

// A row's failure; the run writes it after the row's path.
Result RowFailed(const QString& text) { return Result::Fail(ErrorKind::Other, text); }

// A row's failure: its text, with "." where the run's log wants one.
QString Sentence(const QString& message, bool dot) { return dot && !message.endsWith(u'.') ? message + u'.' : message; }

void Changed(MovieBatchContext& c, int r) { c.hooks.Changed(r); }

// Points the row and the first equal line of the file list at the movie's new path.
void MoveRow(MovieBatchContext& c, MovieRow& row, const QString& newPath) {
  // An unchanged path touches neither the row nor the file list.
  if (row.path == newPath) return;
  if (c.fileList) c.fileList->ReplaceLine(row.path, newPath);
  row.path = newPath;
}

// Every row and file-list line below oldFolder now lies below newFolder.
void MoveRowsBelow(std::vector<MovieRow>& rows, MovieBatchContext& c, const QString& oldFolder,
                   const QString& newFolder) {
  // oldFolder carries its trailing "/", so "/m/Film/" does not match "/m/Film 2/x". Example: old
  // "/m/Old/", new "/m/New/" turns "/m/Old/VIDEO_TS/VTS_01_1.VOB" into
  // "/m/New/VIDEO_TS/VTS_01_1.VOB".
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (!rows[i].path.startsWith(oldFolder)) continue;
    MoveRow(c, rows[i], newFolder + rows[i].path.mid(oldFolder.size()));
    Changed(c, i);
  }
}

// Runs rowWork over every row with the context's hooks; false when the run was cancelled.
bool RunRows(const std::vector<MovieRow>& rows, MovieBatchContext& c, const ListItemWork& rowWork) {
  // The job's item texts are the row paths as they are when each item is asked for, so rows
  // already moved are logged under their new paths.
  const ListJobResult run = RunListJob(
      static_cast<int>(rows.size()), c.hooks, &c.log, [&rows](int r) { return rows[r].path; }, rowWork);
  return !run.stopped;
}

}  // namespace

bool IsYes(const QString& cell) { return txt::UpperAscii(cell).contains(QLatin1String("YES")); }

// Blank lines give no row, so row indexes can differ from line positions in the file list. A row
// whose file is missing gets only its path and Local "No"; its other cells keep their defaults.
std::vector<MovieRow> FillMovieRows(const QStringList& fileLines, const MovieStatusContext& context) {
  std::vector<MovieRow> rows;
  for (const QString& line : fileLines) {
    if (txt::IsBlank(line)) continue;
    MovieRow row;
    row.path = Trim(line);
    if (QFileInfo::exists(row.path)) {
      StatusCells(row, row.path, false, context);
      row.local = QString::fromLatin1(kYes);
    } else {
      row.local = QString::fromLatin1(kNo);
    }
    rows.push_back(row);
  }
  return rows;
}

// With keepLocal the cells describe the given path, for example the mirror of the output folder,
// while the row's path and Local cell stay as they are. For a missing path without keepLocal only
// Local changes, to "No", and the old cells stay.
void RefreshMovieRow(MovieRow& row, const QString& path, bool keepLocal, const MovieStatusContext& context) {
  if (!QFileInfo::exists(path) && !keepLocal) {
    row.local = QString::fromLatin1(kNo);
    return;
  }
  StatusCells(row, path, true, context);
  if (!keepLocal) {
    row.local = QString::fromLatin1(kYes);
    row.path = path;
  }
}

// Example: "/films/Alien/Alien.avi" -> "/Alien/Alien.avi"; a blank path comes back unchanged.
QString ParentAndName(const QString& path) {
  if (txt::IsBlank(path)) return path;
  const QString folder = txt::ExtractFileName(txt::ExcludeTrailingSeparator(txt::ExtractFilePath(path)));
  return u'/' + folder + u'/' + txt::ExtractFileName(path);
}

// Gives each run its button, hint, confirm and log texts and its job. Only Create defaults its
// confirmation to Yes; Dummies has no hint and shows the same text while running and while
// cancelling.
MovieRunTexts RunTexts(MovieRun run) {
  MovieRunTexts t;
  switch (run) {
    case MovieRun::Create:
      t.idle = QStringLiteral("Create \"About\" && \"Folder\" Images for all movies without Images");
      t.idleHint = QStringLiteral(
          "Create \"About\" & \"Folder\" Images for all the movies in the list above (without existing images) - "
          "this might take a while depending on the speed of the internet connection");
      t.running = QStringLiteral("Cancel Bulk \"About\" && \"Folder\" Image creation process");
      t.cancelling = QStringLiteral("Cancelling \"About\" && \"Folder\" Image creating");
      t.confirm = QStringLiteral(
          "Are you sure you want to create About & Folder images for all the movies in the list without images?");
      t.confirmTitle = QStringLiteral("Create Images?");
      t.confirmDefaultYes = true;
      t.job = BatchJob::CreateAboutImages;
      break;
    case MovieRun::Recreate:
      t.idle = QStringLiteral("Re-create images using locally saved data and selected template");
      t.idleHint = t.idle;
      t.running = QStringLiteral("Cancel Re-creation of images using locally saved data");
      t.cancelling = QStringLiteral("Cancelling re-creation of images using locally saved data");
      t.confirm = QStringLiteral("Are you sure you want to re-create About images for all the movies in the list?");
      t.confirmTitle = QStringLiteral("Re-create About images?");
      t.job = BatchJob::RecreateImages;
      t.logEndsWithDot = false;
      break;
    case MovieRun::CleanNames:
      t.idle = QStringLiteral("Perform Filename Cleanup (Local Files)");
      t.idleHint = QStringLiteral(
          "Perform a filename cleanup on locally existing files in the list - Select cleanup preferences below");
      t.running = QStringLiteral("Cancel Filename Cleanup (Local Files)");
      t.cancelling = QStringLiteral("Cancelling Filename Cleanup (Local Files)");
      t.confirm = QStringLiteral("Are you sure you want to perform a filename cleanup for the items in the list?");
      t.confirmTitle = QStringLiteral("Filename cleanup?");
      t.job = BatchJob::FilenameCleanup;
      t.copyUnchanged = true;
      break;
    case MovieRun::Folders:
      t.idle = QStringLiteral("Create a Folder for each movie and move the movie file into it");
      t.idleHint = QStringLiteral(
          "Create a folder for each movie, name it the same as the movie and move the movie file into the created "
          "folder");
      t.running = QStringLiteral("Cancel Creation of a Folder for each movie");
      t.cancelling = QStringLiteral("Cancelling of creation of a Folder for each movie");
      t.confirm = QStringLiteral("Are you sure you want to create a folder for each item in the list?");
      t.confirmTitle = QStringLiteral("Create Folders?");
      t.job = BatchJob::CreateFolders;
      break;
    case MovieRun::Dummies:
      t.idle = QStringLiteral("Create dummy movies");
      t.running = QStringLiteral("Cancel dummy creation");
      t.cancelling = t.running;
      t.confirm = QStringLiteral("Are you sure you want to create dummy movies for all the movies in the list?");
      t.confirmTitle = QStringLiteral("Create dummy movie files?");
      t.job = BatchJob::CreateDummyMovies;
      break;
  }
  return t;
}

// Returns nothing when the movie is not a file or when a picture exists but does not decode. A
// missing picture is fine and leaves its image and flag untouched. The detail text follows
// ReadDetailFile's own handling of missing files.
std::optional<MovieDetail> LoadLocalDetail(const QString& moviePath, const QString& detailDir) {
  if (!QFileInfo(moviePath).isFile()) return std::nullopt;
  const QString name = txt::ExtractFileName(moviePath);
  MovieDetail d = ReadDetailFile(DetailFolderFile(detailDir, name, QStringLiteral(".txt")));
  // Returns true for an absent file, so only a present but unreadable JPEG fails the load.
  auto readJpeg = [](const QString& path, QImage& into, bool& flag) {
    if (!QFileInfo::exists(path)) return true;
    QImageReader reader(path, "jpg");
    into = reader.read();
    flag = !into.isNull();
    return flag;
  };
  if (!readJpeg(DetailFolderFile(detailDir, name, QStringLiteral(".jpg")), d.Poster, d.CurrPosterImage))
    return std::nullopt;
  const QString dir = txt::IncludeTrailingSeparator(detailDir);
  // The background is looked for as "<stem>_BG.jpg", then with the bracketed year cut from the
  // stem.
  QString background = dir + txt::ChangeFileExt(name, QString()) + QStringLiteral("_BG.jpg");
  if (!QFileInfo::exists(background))
    background = dir + txt::ChangeFileExt(StripBracketYear(name, true, false), QString()) + QStringLiteral("_BG.jpg");
  if (!readJpeg(background, d.Background, d.CurrBGPosterImage)) return std::nullopt;
  return d;
}

// Looks in the movie's folder when fromMovieFolder, otherwise in the detail folder. Each path in
// the result is either an existing file or empty.
LocalMovieFiles FindLocalMovieFiles(bool fromMovieFolder, const QString& moviePath, const QString& detailDir,
                                    const AboutOutputOptions& o) {
  LocalMovieFiles f;
  const QString folder = txt::ExtractFilePath(moviePath);
  const QString name = txt::ExtractFileName(moviePath);
  const QString dir = txt::IncludeTrailingSeparator(detailDir);
  auto existing = [](const QString& p) { return QFileInfo(p).isFile() ? p : QString(); };

  QString detail;
  if (!fromMovieFolder) {
    detail = dir + txt::ChangeFileExt(name, QStringLiteral(".txt"));
  } else if (o.useMovieName) {
    detail = txt::ChangeFileExt(moviePath, QStringLiteral(".txt"));
  } else {
    // Without the movie-name option, the folder's first .txt file in name order is taken, whatever
    // movie it belongs to.
    const QStringList texts = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (!texts.isEmpty()) detail = folder + texts.first();
  }
  // A detail path that does not exist is tried again with the bracketed year cut from its stem.
  if (!detail.isEmpty() && !QFileInfo::exists(detail))
    detail = StripBracketYear(txt::ChangeFileExt(detail, QString()), true, false) + txt::ExtractFileExt(detail);
  // No .txt file was found when detail is empty; an empty path has no ".txt" extension, so
  // f.detail stays empty.
  if (txt::ExtractFileExt(detail) == QLatin1String(".txt")) f.detail = existing(detail);

  if (fromMovieFolder) {
    f.poster = existing(folder + Trim(o.folderName) + QStringLiteral(".jpg"));
    // The movie-named base is tried before the configured about name, and each base in .jpg, .bmp,
    // .gif order; the isEmpty guard keeps the first hit.
    for (const QString& base : {txt::ChangeFileExt(moviePath, QString()), folder + Trim(o.aboutName)}) {
      for (const char* ext : kPictureExts) {
        if (f.about.isEmpty()) f.about = existing(base + QLatin1String(ext));
      }
    }
  } else {
    f.poster = existing(DetailFolderFile(dir, name, QStringLiteral(".jpg")));
    // Unlike LoadLocalDetail, the background is not looked for under the year-cut name here.
    f.background = existing(dir + txt::ChangeFileExt(name, QString()) + QStringLiteral("_BG.jpg"));
  }
  return f;
}

namespace {

// The detail files after a re-creation. The record and pictures were read from the local
// files: when those are the files the result's name gives, writing them again would only
// re-encode the pictures (losing quality each time) and cost a disk write, so only the
// XML file is written; otherwise they are saved under the result's name as usual.
Result SaveRecreatedDetail(const QString& detailDir, const QString& moviePath, const QString& resultText,
                           const MovieDetail& d, const QString& folder, const XmlOptions& xml) {
  const QString dir = txt::IncludeTrailingSeparator(detailDir);
  const QString stem = dir + DetailStem(resultText);
  const QString name = txt::ExtractFileName(moviePath);
  // The files count as the same only when both the text file and the poster that were read are the
  // paths DetailStem gives for the result text.
  const bool sameFiles = DetailFolderFile(dir, name, QStringLiteral(".txt")) == stem + QStringLiteral(".txt") &&
                         DetailFolderFile(dir, name, QStringLiteral(".jpg")) == stem + QStringLiteral(".jpg");
  if (!sameFiles) return SaveMovieDetail(detailDir, resultText, d, folder, xml);
  // The XML file is written only when asked for and when an output folder is given.
  if (!xml.save || Trim(folder).isEmpty()) return Result::Ok();
  return WriteMovieInfoXml(MovieInfoXmlPath(folder, resultText, xml), d);
}

}  // namespace

bool RunRecreateImages(std::vector<MovieRow>& rows, MovieBatchContext& c, const AboutDrawing& drawing,
                       const AboutOutputOptions& options) {
  return RunRows(rows, c, [&](int r) {
    MovieRow& row = rows[r];
    if (Trim(row.path).isEmpty()) return Result::Ok();
    // The checks use the row's cells as last refreshed, not a fresh look at the disk; the
    // missing-data reasons are told apart for the log.
    const bool poster = IsYes(row.poster), detail = IsYes(row.detail);
    if (!poster && !detail)
      return RowFailed(
          QStringLiteral("About image not re-created - local data file and local poster image unavailable."));
    if (!detail) return RowFailed(QStringLiteral("About image not re-created - local data file unavailable."));
    if (!poster) return RowFailed(QStringLiteral("About image not re-created - local poster image unavailable."));
    Result failed;
    const std::optional<MovieDetail> d = LoadLocalDetail(row.path, c.status.detailDir);
    if (!d) {
      failed = RowFailed(QStringLiteral("About image not re-created - unable to load local detail."));
    } else {
      const MovieResults results = ResultsForDetail(*d);
      // The "Title (Year)" result text is used when the detail has title, year and identifier;
      // otherwise the trimmed title alone.
      const QString text = results.isEmpty() ? Trim(d->Title) : results.texts.first();
      if (text.isEmpty()) {
        failed = RowFailed(QStringLiteral("About image not re-created - the local detail has no title."));
      } else {
        const QImage about = DrawMovieAbout(drawing, *d);
        const QString folder = txt::ExtractFilePath(row.path);
        // A failed About image is only logged. The row still saves its detail files, and only a
        // failed detail save marks the row failed.
        const SaveAboutOutcome saved = SaveAboutImage(true, text, folder, text, about, *d, options);
        if (!saved.result) Log(c, row.path, saved.result.message());
        if (const Result r2 = SaveRecreatedDetail(c.status.detailDir, row.path, text, *d, folder, options.Xml()); !r2)
          failed = RowFailed(r2.message());
      }
    }
    // The row is refreshed on failure too, so its cells show what the files now are.
    RefreshMovieRow(row, row.path, false, c.status);
    Changed(c, r);
    return failed;
  });
}

// Rules are applied in list order without regard to case, and the text is trimmed after each one.
// Entries with an empty search text are skipped.
QString ApplyMovieRulesIgnoringCase(const QString& base, const QStringList& rules) {
  QString s = base;
  for (const QString& entry : rules) {
    const Rule rule = SplitRule(entry);
    if (rule.find.isEmpty()) continue;
    s = Trim(ReplaceRuleMatches(s, rule, Qt::CaseInsensitive));
  }
  return s;
}

// The order matters: replacement rules first, then space folding, then illegal characters, and
// title case last on the text that is left.
QString CleanMovieName(const QString& name, const CleanupOptions& o) {
  QString base = name;
  if (o.replaceText) base = ApplyMovieRulesIgnoringCase(base, o.movieRules);
  if (o.removeSpaces) base = RemoveExtraSpaces(base);
  base = RemoveIllegalCharsAndTrim(base);
  if (o.titlecase) base = ApplyTitleCase(base, o.replaceMovieExc, o.titleCaseExceptions);
  return Trim(base);
}

// Only the name between folder and extension is cleaned; "/m/the.film.avi" keeps "/m/" and ".avi".
QString CleanMovieFileName(const QString& path, const CleanupOptions& o) {
  const QString folder = txt::ExtractFilePath(path);
  const QString ext = txt::ExtractFileExt(path);
  const QString base = CleanMovieName(txt::ChangeFileExt(txt::ExtractFileName(path), QString()), o);
  return Trim(folder) + base + Trim(ext);
}

// Returns the disc's folder only for the title file that names the disc: VTS_01_1.VOB directly in
// VIDEO_TS, or INDEX.BDMV directly in BDMV, compared without regard to case. Every other path
// gives an empty string.
QString DiscTitleFolder(const QString& path) {
  if (!IsInDiscLayout(path)) return {};
  const QString name = txt::UpperAscii(txt::ExtractFileName(path));
  const QString folder = txt::ExtractFilePath(path);
  const QString disc = DiscParentFolder(folder);
  // When the disc folder equals the file's own folder, there is no disc folder above VIDEO_TS or
  // BDMV.
  if (disc == folder) return {};
  // The disc's own folder must be the one its title file lies in.
  const QString inner = txt::UpperAscii(folder.mid(disc.size()));
  if ((inner == QLatin1String("VIDEO_TS/") && name == QLatin1String("VTS_01_1.VOB")) ||
      (inner == QLatin1String("BDMV/") && name == QLatin1String("INDEX.BDMV")))
    return disc;
  return {};
}

namespace {

// A disc is named by its folder: the clean-up renames that folder and leaves every file
// inside the disc as the player needs it.
Result CleanDiscFolderName(std::vector<MovieRow>& rows, MovieBatchContext& c, int r, const CleanupOptions& o) {
  const QString disc = DiscTitleFolder(rows[r].path);
  if (disc.isEmpty()) return Result::Ok();  // another file of a disc: not a movie
  const QString discDir = txt::ExcludeTrailingSeparator(disc);
  const QString parent = txt::ExtractFilePath(discDir);
  const QString oldName = txt::ExtractFileName(discDir);
  const QString newName = CleanMovieName(oldName, o);
  // No rename is done when the name is already clean or the disc folder has no parent to rename it
  // in.
  if (newName == oldName || parent.isEmpty()) return Result::Ok();
  if (newName.isEmpty())
    return RowFailed(QStringLiteral("Rename folder failed: nothing is left of the name after the clean-up."));
  (void)ClearReadOnly(discDir);
  if (const Result renamed = RenameNoReplace(discDir, parent + newName); !renamed)
    return RowFailed(QStringLiteral("Rename folder failed: ") + Sentence(renamed.message(), true));
  // Every row inside the renamed disc follows it, not only this title row.
  MoveRowsBelow(rows, c, disc, parent + newName + u'/');
  return Result::Ok();
}

}  // namespace

bool RunCleanupFileNames(std::vector<MovieRow>& rows, MovieBatchContext& c, const CleanupOptions& options) {
  return RunRows(rows, c, [&](int r) {
    MovieRow& row = rows[r];
    // A relative line would be resolved against the working folder, so it fails. A line naming a
    // missing file is passed over without a log line.
    if (!QDir::isAbsolutePath(row.path))
      return RowFailed(QStringLiteral("Rename file failed: the list line is not a full path."));
    if (!QFileInfo(row.path).isFile()) return Result::Ok();
    if (IsInDiscLayout(row.path)) return CleanDiscFolderName(rows, c, r, options);
    const QString cleaned = CleanMovieFileName(row.path, options);
    const QString newName = txt::ExtractFileName(cleaned);
    if (newName == txt::ExtractFileName(row.path)) return Result::Ok();
    // "Film.avi" cleaned down to ".avi" leaves no base name, so the row fails instead of renaming.
    if (txt::ChangeFileExt(newName, QString()).isEmpty())
      return RowFailed(QStringLiteral("Rename file failed: nothing is left of the name after the clean-up."));
    (void)ClearReadOnly(row.path);
    if (const Result renamed = RenameNoReplace(row.path, cleaned); !renamed)
      return RowFailed(QStringLiteral("Rename file failed: ") + Sentence(renamed.message(), true));
    MoveRow(c, row, cleaned);
    Changed(c, r);
    return Result::Ok();
  });
}

// FindYearPosition counts from 1, as the Copy call shows. Example: "Alien 1979 DVD" with the year
// at 7 gives "Alien (1979)", or "Alien" without the year. A name with no year is only trimmed.
QString MovieFolderName(const QString& path, bool includeYear, const MovieNameContext& names) {
  const QString name = ExtractMovieName(path, names);
  const int p = FindYearPosition(name, true);
  if (p <= 0) return Trim(name);
  const QString before = Trim(txt::Copy(name, 1, p - 1));
  return includeYear ? before + QStringLiteral(" (") + Trim(txt::Copy(name, p, 4)) + u')' : before;
}

namespace {

// Equal names, or either one contained in the other: "ALIEN" and "ALIENS" are too similar, so no
// folder is made.
bool TooSimilar(const QString& folderName, const QString& name) {
  const QString a = txt::UpperAscii(folderName), b = txt::UpperAscii(name);
  return a == b || a.contains(b) || b.contains(a);
}

// A disc entry moves its whole disc folder (the one holding VIDEO_TS or BDMV) into the
// new folder, so the disc layout stays whole.
void MoveDiscFolder(std::vector<MovieRow>& rows, MovieBatchContext& c, int r, const QString& name) {
  const QString path = rows[r].path;
  const QString disc = DiscParentFolder(txt::ExtractFilePath(path));
  const QString discDir = txt::ExcludeTrailingSeparator(disc);
  const QString discName = txt::ExtractFileName(discDir);
  const QString parent = txt::ExtractFilePath(discDir);
  if (discName.isEmpty() || parent.isEmpty()) {
    Log(c, path, QStringLiteral("No folder created - the disc folder has no parent folder to hold it."));
    return;
  }
  if (TooSimilar(discName, name)) {
    Log(c, path, QStringLiteral("No folder created - parent folder's name is too similar to movie / TV Series name."));
    return;
  }
  // The new folder is made beside the disc folder, and the disc folder then moves into it whole.
  const QString newFolder = parent + name + u'/';
  if (!ForceDirectories(newFolder)) {
    Log(c, path, QStringLiteral("The folder ") + newFolder + QStringLiteral(" could not be created."));
    return;
  }
  if (const Result moved = RenameNoReplace(discDir, newFolder + discName); !moved) {
    Log(c, path, QStringLiteral("The disc folder was not moved: ") + Sentence(moved.message(), true));
    // rmdir removes only an empty folder, so a folder that already held files is left in place.
    QDir().rmdir(newFolder);
    return;
  }
  MoveRowsBelow(rows, c, disc, newFolder + discName + u'/');
}

}  // namespace

bool RunFolderPerMovie(std::vector<MovieRow>& rows, MovieBatchContext& c, bool includeYear,
                       const MovieNameContext& names) {
  return RunRows(rows, c, [&](int r) {
    MovieRow& row = rows[r];
    if (Trim(row.path).isEmpty()) return Result::Ok();
    // Only a movie that is there gets a folder; a relative line would be read against
    // whatever the working folder happens to be.
    if (!QDir::isAbsolutePath(row.path))
      return RowFailed(QStringLiteral("No folder created - the list line is not a full path."));
    if (!QFileInfo(row.path).isFile())
      return RowFailed(QStringLiteral("No folder created - the movie file does not exist."));
    // An empty name after cleaning counts as too similar below, so the row fails without making a
    // folder.
    const QString name = RemoveIllegalCharsAndTrim(MovieFolderName(row.path, includeYear, names));
    if (IsInDiscLayout(row.path)) {
      if (!name.isEmpty()) {
        MoveDiscFolder(rows, c, r, name);
        return Result::Ok();
      }
      // Another file of a disc: its first title moves the disc.
      return RowFailed(QStringLiteral("No folder created - the disc is moved with its first title file."));
    }
    const QString folder = txt::ExtractFilePath(row.path);
    const QString folderName = txt::ExtractFileName(txt::ExcludeTrailingSeparator(folder));
    if (name.isEmpty() || TooSimilar(folderName, name))
      return RowFailed(
          QStringLiteral("No folder created - parent folder's name is too similar to movie / TV Series name."));
    const QString target = folder + name + u'/' + txt::ExtractFileName(row.path);
    // Existing folders are reused, so several movies with the same name share one folder.
    if (!ForceDirectories(folder + name))
      return RowFailed(QStringLiteral("The folder ") + folder + name + QStringLiteral(" could not be created."));
    if (const Result cleared = ClearReadOnly(row.path); !cleared) return RowFailed(Sentence(cleared.message(), true));
    // MoveNoReplace does not overwrite; a file already in the new folder with this name fails the
    // row.
    if (const Result moved = MoveNoReplace(row.path, target); !moved)
      return RowFailed(QStringLiteral("The movie was not moved to ") + target + QStringLiteral(": ") +
                       Sentence(moved.message(), true));
    MoveRow(c, row, target);
    Changed(c, r);
    return Result::Ok();
  });
}

bool RunCreateDummies(std::vector<MovieRow>& rows, MovieBatchContext& c, const QString& outputFolder) {
  return RunRows(rows, c, [&](int r) {
    MovieRow& row = rows[r];
    if (Trim(row.path).isEmpty()) return Result::Ok();
    const std::optional<QString> inside = MirrorPathInside(outputFolder, row.path);
    if (!inside) return RowFailed(QStringLiteral("No dummy created - the path leads outside the output folder."));
    const QString dummy = *inside;
    // An existing dummy is kept as it is, and the row still points at it.
    if (!QFileInfo::exists(dummy)) {
      const QString folder = txt::ExtractFilePath(dummy);
      if (!ForceDirectories(folder))
        return RowFailed(QStringLiteral("The folder ") + folder + QStringLiteral(" could not be created."));
      // The folders made may have met a link put there meanwhile: look again.
      if (!MirrorPathInside(outputFolder, row.path))
        return RowFailed(QStringLiteral("No dummy created - the path leads outside the output folder."));
      if (const Result written = WriteFileAtomically(dummy, QByteArray(kDummyMovieText) + "\n"); !written)
        return RowFailed(Sentence(written.message(), true));
    }
    // The row and its file-list line now point at the dummy, and its cells describe it.
    MoveRow(c, row, dummy);
    RefreshMovieRow(row, dummy, false, c.status);
    Changed(c, r);
    return Result::Ok();
  });
}

// The first real result, or kChooseSkip when the search found none.
int ChooseFirstResult(const MovieResults& results) {
  const int first = results.FirstReal();
  return first < 0 ? kChooseSkip : first;
}

// With an output folder, every row's cells first describe its mirror there, so movies that already
// have images in the output folder are skipped.
bool RunCreateImages(std::vector<MovieRow>& rows, MovieBatchContext& c, CreateImagesRun& run) {
  const int n = static_cast<int>(rows.size());
  const bool mirrored = !Trim(run.outputFolder).isEmpty();
  if (mirrored) {
    for (int r = 0; r < n; ++r) {
      RefreshMovieRow(rows[r], MirrorPath(run.outputFolder, rows[r].path), true, c.status);
      Changed(c, r);
    }
  }
  // The user may end the run while a movie waits for its choice or its pages.
  bool cancelled = false;
  // A copy of the context whose hooks stop starting new rows and report the run as stopped once a
  // row sets cancelled. Log lines still go through the original context c.
  MovieBatchContext rowsContext = c;
  rowsContext.hooks.starting = [&](int r, int count) {
    if (!cancelled) c.hooks.Starting(r, count);
  };
  rowsContext.hooks.running = [&] { return !cancelled && c.hooks.IsRunning(); };
  const auto cancel = [&cancelled] {
    cancelled = true;
    return Result::Ok();
  };
  const bool done = RunRows(rows, rowsContext, [&](int r) {
    MovieRow& row = rows[r];
    // Rows without a path, with no file, or whose About cell is already Yes are passed over with
    // no log line.
    if (Trim(row.path).isEmpty() || !QFileInfo::exists(row.path) || IsYes(row.about)) return Result::Ok();
    if (mirrored && !MirrorPathInside(run.outputFolder, row.path))
      return RowFailed(QStringLiteral("No images created - the path leads outside the output folder."));
    const QString path = row.path;
    if (run.showing) run.showing(path, true);
    const SearchOutcome found = SearchMovie(run.lookup, path);
    if (run.showing) run.showing(path, false);
    if (found.results.FirstReal() < 0)
      return RowFailed(QStringLiteral("Unknown movie / TV Series title - try to rename the title"));
    const int chosen = run.choose ? run.choose(found.results, path) : ChooseFirstResult(found.results);
    if (chosen == kChooseCancel) return cancel();
    // A skip choice, an index outside the results or a skip entry fails the row as skipped; the
    // cancel entry ends the whole run.
    if (chosen == kChooseSkip || chosen < 0 || chosen >= found.results.size() ||
        IsSkipChoice(found.results.texts[chosen]))
      return RowFailed(QStringLiteral("User Intervention - Movie / TV Series title skipped"));
    if (found.results.texts[chosen] == QLatin1String(kCancelBulkAction)) return cancel();
    const ChosenOutcome out = ProcessChosenResult(run.work, found.results.texts[chosen], found.results.ids[chosen],
                                                  path, mirrored ? run.outputFolder : path);
    if (!out.retrieved) {
      const auto& running = run.work.retrieval.stillRunning;
      // Retrieval that stopped because the run no longer goes on counts as a cancel, not as this
      // row's failure.
      if (running && !running()) return cancel();  // cancelled while the pages were read
      return RowFailed(QStringLiteral("The movie's details could not be retrieved."));
    }
    // Logged under the path the movie had before it was renamed.
    if (const Result problem = out.Problem(); !problem) Log(c, path, Sentence(problem.message(), true));
    MoveRow(c, row, out.moviePath);
    if (mirrored)
      RefreshMovieRow(row, MirrorPath(run.outputFolder, row.path), true, c.status);
    else
      RefreshMovieRow(row, row.path, false, c.status);
    Changed(c, r);
    return Result::Ok();
  });
  // A run cancelled from inside a row reports false, even when the list job itself ran to its end.
  return done && !cancelled;
}

}  // namespace movies
