/*
 * Writes a movie's About image, its folder image and its detail file once a search result is
 * chosen, and keeps the option boxes and sample names of the settings page consistent.
 * ProcessChosenResult retrieves the detail, lets the picture finder fill in poster and background,
 * draws the About image and hands it to SaveAboutImage. SaveAboutImage picks the target folder,
 * may first rename the movie file, then writes the files. Each step reports into one
 * SaveAboutOutcome whose result keeps only the first failure, so later steps still run after an
 * earlier one failed unless a step returns early.
 */
#include "movies/aboutsave.h"

#include <QDir>
#include <QFileInfo>

#include "aboutimages/aboutoutput.h"
#include "core/fileops.h"
#include "core/textrules.h"
#include "imaging/imagehelpers.h"
#include "movies/moviename.h"
#include "movies/posters.h"
#include "titles/cleanup.h"
#include "web/downloader.h"

using txt::Trim;

namespace movies {

namespace {

const QString kSampleTitle = QStringLiteral("Tomorrow Never Dies");

QString WithoutColons(const QString& s) { return QString(s).remove(u':'); }

// The output folder with the source's folder below it ("/out" + "/films/x/" -> "/out/films/x/").
QString MirrorFolder(const QString& outputFolder, const QString& sourceFolder) {
  // Example: output "/out" and source folder "/films/x/" join to "/out//films/x/"; cleanPath folds
  // the doubled separator but also drops the trailing one, so it is added again. A source folder
  // "C:/films/" loses its colon and becomes "/out/C/films/".
  return txt::IncludeTrailingSeparator(
      QDir::cleanPath(txt::IncludeTrailingSeparator(Trim(outputFolder)) + WithoutColons(sourceFolder)));
}

// With useMovieName off, every movie gets the same fixed name from the settings.
QString AboutFileName(bool chosenFolder, const QString& source, const AboutOutputOptions& o) {
  const QString ext = AboutExtension(o.fileType);
  if (!o.useMovieName) return Trim(o.aboutName) + u'.' + ext;
  const QString s = StripBracketYear(source, false, o.includeReleaseYear);
  // In the chosen-folder case the source is a title, not a file name. So a single dot is ensured
  // and the extension is appended rather than replacing whatever follows a dot in the title.
  if (chosenFolder) {
    const QString dotted = s.endsWith(u'.') ? s : s + u'.';
    return RemoveIllegalCharsAndTrim(dotted) + ext;
  }
  return txt::ChangeFileExt(RemoveIllegalCharsAndTrim(txt::ExtractFileName(s)), u'.' + ext);
}

bool SameFile(const QString& a, const QString& b) {
  // canonicalFilePath is empty for a file that does not exist, so two missing paths never count as
  // the same file.
  const QString ra = QFileInfo(a).canonicalFilePath();
  return !ra.isEmpty() && ra == QFileInfo(b).canonicalFilePath();
}

// The first name of folder + base (+ "_n") + ext that no file has, or the source itself
// when that is the name it already has.
QString FreeTarget(const QString& source, const QString& folder, const QString& base, const QString& ext) {
  const QString first = folder + base + ext;
  // The movie's current name counts as free, so renaming a movie to the name it already has finds
  // that name instead of "_2".
  if (!QFileInfo::exists(first) || SameFile(first, source)) return first;
  // The numbering starts at 2: "Title.avi", then "Title_2.avi", "Title_3.avi" and so on.
  for (int n = 2;; ++n) {
    const QString candidate = folder + base + u'_' + QString::number(n) + ext;
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

Result Failed(const QString& what, const Result& cause) {
  // The error kind and system error of the cause are kept; only the message is prefixed.
  return Result::Fail(cause.kind(), what + QStringLiteral(": ") + cause.message(), cause.systemError());
}

void KeepFirst(Result& first, Result next) {
  // Only the first failure is kept: a later one replaces the result only while it still reports
  // success.
  if (first && !next) first = std::move(next);
}

// Moves the movie to its retrieved title; the outcome says where it is afterwards.
void RenameMovie(const QString& source, const QString& resultText, const AboutOutputOptions& o, SaveAboutOutcome& out) {
  const QString base = StripBracketYear(RemoveIllegalCharsAndTrim(resultText), false, o.includeReleaseYear);
  // A title that cleans down to nothing leaves the movie where it is, and out keeps the old path.
  if (Trim(base).isEmpty()) return;
  const QString ext = txt::ExtractFileExt(source);
  QString folder = txt::ExtractFilePath(source);
  if (o.createFolderEqualToMovieName) {
    folder = txt::IncludeTrailingSeparator(folder + base);
    if (!ForceDirectories(folder)) {
      KeepFirst(out.result, Result::Fail(ErrorKind::Permission, QStringLiteral("The folder ") + folder +
                                                                    QStringLiteral(" could not be created")));
      return;
    }
  }
  for (;;) {
    const QString target = FreeTarget(source, folder, base, ext);
    // FreeTarget returned the source itself, so there is nothing to move.
    if (SameFile(target, source)) return;  // already named so
    // MoveNoReplace refuses to overwrite. A name taken after FreeTarget checked it comes back as
    // Exists and the loop picks the next free name, but only while the source still exists.
    const Result moved = MoveNoReplace(source, target);
    if (moved) {
      out.moviePath = target;
      out.renamed = true;
      if (o.createFolderEqualToMovieName) out.folder = folder;
      return;
    }
    // Someone took the name between the test and the move: try the next one.
    if (moved.kind() == ErrorKind::Exists && QFileInfo::exists(source)) continue;
    KeepFirst(out.result, Failed(QStringLiteral("The movie was not renamed to ") + target +
                                     QStringLiteral(" (the About image keeps the old name)"),
                                 moved));
    // The new folder was created only for this move, so it is removed again when the move failed.
    if (o.createFolderEqualToMovieName) QDir().rmdir(folder);  // only when still empty
    return;
  }
}

}  // namespace

// A plain field-by-field copy of the saved settings into the options SaveAboutImage reads.
AboutOutputOptions OutputOptionsFrom(const AboutImageSettings& s) {
  AboutOutputOptions o;
  o.useMovieName = s.UseMovieFileName;
  o.saveSummary = s.SaveSummary;
  o.saveFolderImage = s.SaveFolderImage;
  o.renameSource = s.RenameSource;
  o.createFolderEqualToMovieName = s.CreateFolderEqualToMovieName;
  o.includeReleaseYear = s.IncludeReleaseYear;
  o.createAboutImageFolders = s.CreateAboutImageFolders;
  o.aboutName = s.DefAboutFName;
  o.folderName = s.DefFolderFName;
  o.fileType = s.DefFileType;
  return o;
}

QString AboutExtension(int fileType) { return AboutFormatExtension(AboutFormatOfIndex(fileType)); }

AboutMovieText ToAboutMovieText(const MovieDetail& d) {
  AboutMovieText m;
  m.Title = d.Title;
  m.Year = d.Year;
  m.Runtime = d.Runtime;
  m.Tagline = d.Tagline;
  m.Rating = d.Rating;
  m.Director = d.Director;
  m.Writer = d.Writer;
  m.Genre = d.Genre;
  m.MPAA = d.MPAA;
  m.ReleaseDate = d.ReleaseDate;
  m.Plot = d.Plot;
  m.Cast = d.Cast;
  return m;
}

QImage DrawMovieAbout(const AboutDrawing& drawing, const MovieDetail& detail) {
  // A picture is drawn only when its flag marks it as current; otherwise an empty image goes to
  // the drawing code.
  const QImage poster = detail.CurrPosterImage ? detail.Poster : QImage();
  const QImage quad = detail.CurrBGPosterImage ? detail.Background : QImage();
  AboutDrawOptions options;
  options.useQuadBackground = drawing.useQuadBackground;
  return DrawAboutImage(drawing.tmpl, ToAboutMovieText(detail), poster, quad, drawing.cropQuad, options);
}

QString DiscParentFolder(const QString& folder) {
  const QString upper = txt::UpperAscii(folder);
  // The search ignores case because both sides are compared in upper case. A folder inside a DVD
  // or Blu-ray structure is cut back to the folder above VIDEO_TS or BDMV, so the files land
  // beside the disc folders.
  for (const QString& disc : {QStringLiteral("/VIDEO_TS/"), QStringLiteral("/BDMV/")})
    if (const int p = txt::Pos(disc, upper); p > 0) return txt::Copy(folder, 1, p);
  return folder;
}

bool IsInDiscLayout(const QString& path) {
  const QString upper = txt::UpperAscii(path);
  return upper.contains(QLatin1String("/VIDEO_TS/")) || upper.contains(QLatin1String("/BDMV/"));
}

SaveAboutOutcome SaveAboutImage(bool chosenFolder, const QString& source, const QString& outputFolder,
                                const QString& resultText, const QImage& about, const MovieDetail& detail,
                                const AboutOutputOptions& o) {
  SaveAboutOutcome out;
  out.moviePath = source;
  // The About file name is taken from the source before any rename, so a renamed movie keeps an
  // About image named after its old file.
  const QString name = AboutFileName(chosenFolder, source, o);
  if (chosenFolder)
    out.folder = txt::IncludeTrailingSeparator(Trim(outputFolder));
  else if (o.createAboutImageFolders)
    out.folder = MirrorFolder(outputFolder, txt::ExtractFilePath(source));
  else
    out.folder = txt::ExtractFilePath(source);

  // Movies inside a disc structure are never renamed, since their file names belong to that
  // structure.
  if (!chosenFolder && o.renameSource && !IsInDiscLayout(source)) RenameMovie(source, resultText, o, out);

  // RenameMovie may have moved out.folder to a new folder named after the movie. That folder is
  // created here if needed, before it is cut back to the parent of a disc structure.
  if (!ForceDirectories(out.folder)) {
    KeepFirst(out.result, Result::Fail(ErrorKind::Permission, QStringLiteral("The folder ") + out.folder +
                                                                  QStringLiteral(" could not be created")));
    return out;
  }
  out.folder = DiscParentFolder(out.folder);

  const QString aboutPath = out.folder + name;
  // A null drawing is recorded as a failure instead of writing an empty file.
  if (about.isNull()) {
    KeepFirst(out.result, Result::Fail(ErrorKind::Invalid, aboutPath + QStringLiteral(": no About image was drawn")));
    return out;
  }
  if (const Result saved = SaveAboutImageFile(about, aboutPath, AboutFormatOfIndex(o.fileType)); !saved) {
    KeepFirst(out.result, Failed(aboutPath, saved));
    return out;
  }
  out.aboutPath = aboutPath;

  if (o.saveFolderImage) {
    const QString folderImage = out.folder + Trim(o.folderName) + u'.' + AboutExtension(o.fileType);
    if (const Result saved = SaveFolderImage(folderImage, detail); !saved)
      KeepFirst(out.result, saved);
    else if (detail.CurrPosterImage && !detail.Poster.isNull())
      out.folderImagePath = folderImage;
  }
  return out;
}

Result SaveFolderImage(const QString& path, const MovieDetail& detail) {
  if (!detail.CurrPosterImage || detail.Poster.width() <= 0 || detail.Poster.height() <= 0) return Result::Ok();
  const qint64 w = detail.Poster.width(), h = detail.Poster.height();
  QSize size;
  // Fits the poster into 156 x 232 with its aspect kept. Example: 600 x 900 gives 139200 < 140400,
  // so 154 x 232. A wide 1000 x 500 gives 156 x 78. expandedTo keeps a very thin poster at one
  // pixel at least.
  if (w * 232 < h * 156)
    size = QSize(static_cast<int>(w * 232 / h), 232);
  else
    size = QSize(156, static_cast<int>(h * 156 / w));
  size = size.expandedTo(QSize(1, 1));
  QImage src = detail.Poster;
  QImage dst(size, QImage::Format_RGB888);
  SmoothResize(src, dst);
  const std::optional<AboutFileFormat> format = AboutFormatOfPath(txt::LowerAscii(path));
  // PNG and unknown extensions are refused for the folder image; only GIF, JPEG and bitmap names
  // are written.
  if (!format || *format == AboutFileFormat::Png)
    return Result::Fail(ErrorKind::Invalid, path + QStringLiteral(": not a GIF, JPEG or bitmap file name"));
  if (const Result saved = SaveAboutImageFile(dst, path, *format); !saved) return Failed(path, saved);
  return Result::Ok();
}

SampleNames UpdateSampleNames(OutputBoxes& b, const QString& aboutNameText, int fileType) {
  SampleNames s;
  const QString type = AboutExtension(fileType);
  s.movie = QStringLiteral("Movie: ") + kSampleTitle + QStringLiteral(".avi");
  // Mirrored About folders rule out renaming, folders named after the movie and the release year:
  // those boxes are cleared and disabled.
  if (b.createAboutImageFolders.checked) {
    for (OptionBox* box : {&b.renameSource, &b.createFolderEqualToMovieName, &b.includeReleaseYear}) {
      box->checked = false;
      box->enabled = false;
    }
  } else {
    b.renameSource.enabled = true;
    b.includeReleaseYear.enabled = true;
  }
  b.useMovieName.enabled = true;
  b.nameEditsEnabled = !b.useMovieName.checked;
  if (b.useMovieName.checked) {
    s.about = QStringLiteral("About Image: ") + kSampleTitle + u'.' + type;
    s.detail = QStringLiteral("Detail File: ") + kSampleTitle + QStringLiteral(".xml");
  } else {
    s.about = QStringLiteral("About Image: ") + aboutNameText + u'.' + type;
    s.detail = QStringLiteral("Detail File: movieinfo.xml");
  }
  if (b.includeReleaseYear.checked) {
    if (b.renameSource.checked) s.movie = QStringLiteral("Movie: ") + kSampleTitle + QStringLiteral(" (2004).avi");
    if (b.useMovieName.checked) {
      s.about = QStringLiteral("About Image: ") + kSampleTitle + QStringLiteral(" (2004).") + type;
      s.detail = QStringLiteral("Detail File: ") + kSampleTitle + QStringLiteral(" (2004).xml");
    }
  }
  // With the summary off, no detail file name is shown.
  if (!b.saveSummary.checked) s.detail = QStringLiteral("Detail File: ");
  // Evaluated last, after renameSource may have been cleared above, so mirrored folders always
  // leave this box disabled.
  b.createFolderEqualToMovieName.enabled = b.renameSource.checked;
  return s;
}

QImage DownloadFittedPicture(const QString& address, int timeoutMs) {
  web::Downloader downloader;
  const ResultOr<QImage> picture = DownloadImage(downloader, Trim(address), timeoutMs);
  // Any download failure gives a null image, which the callers treat as no picture.
  return picture ? *picture : QImage();
}

void FindPicturesUnattended(MovieDetail& d, const QString& moviePath, const UnattendedPictures& how) {
  web::Downloader downloader;
  PickerSearch search{how.retrieve, &downloader, PosterDownload(how.timeoutMs), true, true, d.Title, d.ImdbID};
  // An address written in the .nfo file is the user's choice: no search, and a failed
  // download leaves the picture empty.
  if (const QString nfo = ReadNfoImageUrl(moviePath, QStringLiteral("poster")); !nfo.isEmpty())
    d.Poster = DownloadFittedPicture(nfo, how.timeoutMs);
  else
    d.Poster = FirstPoster(search, d.PosterUrl, how.smaller, how.connected);
  d.CurrPosterImage = !d.Poster.isNull();

  // A background address already in the detail is used directly. A search runs only when there is
  // no such address and the quad background is wanted, with the poster as fallback when allowed.
  if (!d.BackgroundUrl.isEmpty()) {
    d.Background = DownloadFittedPicture(d.BackgroundUrl, how.timeoutMs);
  } else if (how.useQuadBackground) {
    search.download = BackgroundDownload();
    const QImage fallback = how.usePosterForBackground && d.CurrPosterImage ? d.Poster : QImage();
    d.Background = FirstBackground(search, fallback, how.connected);
  }
  d.CurrBGPosterImage = !d.Background.isNull();
}

bool IsSkipChoice(const QString& text) {
  const QString t = Trim(text);
  // A blank choice counts as skipping the movie, like the skip marker itself.
  return t.isEmpty() || t == QLatin1String(kSkipThisMovie);
}

ChosenOutcome ProcessChosenResult(const MovieWork& work, const QString& resultText, const QString& resultId,
                                  const QString& currentFile, const QString& outputFolder) {
  ChosenOutcome out;
  // Without a movie file, the output folder stands in as the place where an .nfo file is looked
  // for.
  const QString nfoPath = currentFile.isEmpty() ? outputFolder : currentFile;
  RetrievedDetail r = RetrieveMovieDetail(work.retrieval, resultId, nfoPath);
  out.detail = std::move(r.detail);
  out.retrieved = r.complete;
  // Incomplete retrieval stops here: no pictures are fetched and nothing is drawn or saved.
  if (!out.retrieved) return out;
  if (work.findPictures) work.findPictures(out.detail, nfoPath);
  out.about = DrawMovieAbout(work.drawing, out.detail);

  if (!currentFile.isEmpty()) {
    AboutOutputOptions o = work.options;
    // Mirroring a folder onto itself makes no sense, so it is switched off when the output folder
    // is the movie file's own path.
    o.createAboutImageFolders = outputFolder != currentFile && o.createAboutImageFolders;
    out.save = SaveAboutImage(false, currentFile, outputFolder, resultText, out.about, out.detail, o);
    out.moviePath = out.save.moviePath;
    // The detail file goes beside the About image when folders are mirrored, else beside the
    // movie, at its new path if it was renamed.
    const QString detailFolder = o.createAboutImageFolders ? out.save.folder : txt::ExtractFilePath(out.moviePath);
    out.detailSaved = SaveMovieDetail(work.detailDir, resultText, out.detail, detailFolder, o.Xml());
  } else if (!Trim(outputFolder).isEmpty()) {
    out.save = SaveAboutImage(true, RemoveIllegalChars(resultText), outputFolder, resultText, out.about, out.detail,
                              work.options);
    out.detailSaved = SaveMovieDetail(work.detailDir, resultText, out.detail, outputFolder, work.options.Xml());
  } else {
    // Neither a movie file nor an output folder: the detail is saved with an empty folder.
    out.detailSaved = SaveMovieDetail(work.detailDir, resultText, out.detail, QString(), work.options.Xml());
  }
  return out;
}

}  // namespace movies
