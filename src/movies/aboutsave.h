#pragma once
// Writing one movie's outputs: the About image and folder image beside the
// movie (or in a chosen or mirrored folder), the optional rename or move of
// the movie file to the retrieved title, and the sample names the Settings
// page shows for the options. Also the single-movie work that follows a
// chosen search result: retrieve, draw, save.

#include <QImage>
#include <QString>
#include <functional>

#include "aboutimages/aboutrender.h"
#include "aboutimages/abouttemplate.h"
#include "core/result.h"
#include "movies/detailfiles.h"
#include "movies/moviedetail.h"
#include "movies/titlepage.h"
#include "settings/settings.h"

namespace movies {

// The output options of the Settings page.
struct AboutOutputOptions {
  bool useMovieName = true;                       // "Use movie's filename for the About Image filename"
  bool saveSummary = true;                        // "Save an .xml movie info file along with the About Image"
  bool saveFolderImage = true;                    // "Save a Folder Image along with the About Image"
  bool renameSource = false;                      // "Rename movie's filename to match retrieved movie title"
  bool createFolderEqualToMovieName = false;      // "Put files into folder with name equal to retrieved movie title"
  bool includeReleaseYear = true;                 // "Append Release Year to filenames"
  bool createAboutImageFolders = false;           // mirror the movies' folders under the output folder
  QString aboutName = QStringLiteral("About");    // DefAboutFName
  QString folderName = QStringLiteral("Folder");  // the folder image's name as typed
  int fileType = atJPG;                           // TAboutFileTypes

  XmlOptions Xml() const { return {saveSummary, useMovieName, includeReleaseYear}; }
};

AboutOutputOptions OutputOptionsFrom(const AboutImageSettings& s);

// "gif", "jpg" or "bmp" by the file type (anything unknown is "jpg").
QString AboutExtension(int fileType);

// The texts the renderer draws, from the record.
AboutMovieText ToAboutMovieText(const MovieDetail& detail);

// What the drawing needs besides the record.
struct AboutDrawing {
  AboutImageTemplate tmpl;
  bool cropQuad = true;           // CurrBGPosterCrop
  bool useQuadBackground = true;  // "Use quad Poster for About Image background"
};

// The About image of the record with its poster and background.
QImage DrawMovieAbout(const AboutDrawing& drawing, const MovieDetail& detail);

// What SaveAboutImage did.
struct SaveAboutOutcome {
  QString moviePath;        // the movie's path afterwards (the source when it was not moved)
  QString aboutPath;        // the About image written; empty when none was
  QString folderImagePath;  // the folder image written; empty when none was
  QString folder;           // where the images went
  bool renamed = false;     // the movie was moved to moviePath
  Result result;            // the first failure; later steps still ran where they could
};

// Writes the About image (and folder image), renaming or moving the movie first when the
// options ask for it. chosenFolder: the images go into outputFolder and `source` is the
// result text (no movie file). Otherwise `source` is the movie's path and outputFolder
// matters only for mirrored folders. resultText names a renamed movie. A disc layout
// (VIDEO_TS, BDMV) is never renamed and gets its images beside the disc folder. The
// movie's new name never replaces a file: "_2", "_3", ... are tried. A failed move leaves
// the movie where it was, the images beside it, and says so in the result.
SaveAboutOutcome SaveAboutImage(bool chosenFolder, const QString& source, const QString& outputFolder,
                                const QString& resultText, const QImage& about, const MovieDetail& detail,
                                const AboutOutputOptions& options);

// The poster reduced to fit 156 x 232 and written as GIF, JPEG or bitmap by the path's
// extension. Nothing is written (and Ok returned) when there is no poster.
[[nodiscard]] Result SaveFolderImage(const QString& path, const MovieDetail& detail);

// The checked and enabled states of the output options and the sample names shown beside them.
struct OptionBox {
  bool checked = false;
  bool enabled = true;
};
struct OutputBoxes {
  OptionBox useMovieName, saveSummary, renameSource, createFolderEqualToMovieName, includeReleaseYear,
      createAboutImageFolders;
  bool nameEditsEnabled = true;  // the About and folder name fields and their labels
};
struct SampleNames {
  QString movie, about, detail;
};
// Applies the rules between the boxes (mirrored folders rule out renaming, the movie's
// name rules out the fixed names) and returns the sample names for "Tomorrow Never Dies".
SampleNames UpdateSampleNames(OutputBoxes& boxes, const QString& aboutNameText, int fileType);

// The folder that holds a disc layout when path lies inside VIDEO_TS or BDMV; path otherwise.
QString DiscParentFolder(const QString& folder);
bool IsInDiscLayout(const QString& path);

// The single movie's work after a result was chosen.
struct MovieWork {
  DetailRetrieval retrieval;
  QString detailDir;  // MovieDetail/
  AboutOutputOptions options;
  AboutDrawing drawing;
  // Fills the poster and background after the pages were read (the .nfo addresses, the
  // page's poster or the pickers). May be empty: no pictures.
  std::function<void(MovieDetail&, const QString& moviePath)> findPictures;
};

struct ChosenOutcome {
  MovieDetail detail;
  QImage about;
  bool retrieved = false;  // the retrieval ran to its end
  QString moviePath;       // the movie's path afterwards (empty without a movie)
  SaveAboutOutcome save;
  Result detailSaved;
  // The first failure of the images, the rename or the detail files.
  Result Problem() const { return !save.result ? save.result : detailSaved; }
};

// The chosen result's details retrieved, drawn and saved. With a movie (currentFile not
// empty) the images go beside it and it may be renamed; without one they go into
// outputFolder. An empty outputFolder writes only the local detail files.
ChosenOutcome ProcessChosenResult(const MovieWork& work, const QString& resultText, const QString& resultId,
                                  const QString& currentFile, const QString& outputFolder);

// The picture at an http or https address, fitted into 300 x 500; null when it could not
// be had (failures stay silent, as with addresses from an .nfo file).
QImage DownloadFittedPicture(const QString& address, int timeoutMs);
// How pictures are found without a window: the .nfo file's addresses, else the first
// result of the poster and quad searches.
struct UnattendedPictures {
  RetrieveContext retrieve;  // the poster site and the shop; failures go to its batch log
  int timeoutMs = 30000;
  bool smaller = false;  // "Smaller" posters
  bool useQuadBackground = true;
  bool usePosterForBackground = true;  // no quad found: the poster becomes the background
  bool connected = true;
};
void FindPicturesUnattended(MovieDetail& detail, const QString& moviePath, const UnattendedPictures& how);

// "SKIP THIS MOVIE" or nothing chosen.
bool IsSkipChoice(const QString& text);

}  // namespace movies
