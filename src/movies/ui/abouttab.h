#pragma once
// "About" images: the Settings / Batch page (output options, the movie list
// and its runs) and the Detail page (one movie's search, result choice and
// detail record). The pages are built and bound in three files:
// abouttab.cpp (the tab, the options and the shared busy state),
// moviedetailpage.cpp (the Detail page) and moviebatchpage.cpp (the movie
// list, its menu and the runs).

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>
#include <vector>

#include "core/ui/tabpage.h"
#include "movies/aboutsave.h"
#include "movies/moviebatch.h"
#include "movies/moviesearch.h"

class TAboutTemplateList;

class TAboutImagesTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TAboutImagesTab(AppState& state, QWidget* parent = nullptr);
  void TabShown() override;
  void LoadSettings() override;

  // The pickers; the default downloads the page's poster without a window. Tests and the
  // picker windows replace them.
  std::function<void(bool autoMode, movies::MovieDetail& detail)> searchPosters;
  std::function<void(bool autoMode, movies::MovieDetail& detail)> searchBackgrounds;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One run's busy state, progress and report (moviebatchpage.cpp).
  struct RunFrame;

  // Shared state and machinery.
  void DisableMovieControls();
  void EnableMovieControls();
  void UpdateSampleNames();
  // The output folder dialog: the chosen folder, or empty when cancelled. ok is false
  // when the chosen folder does not exist (the message has been shown).
  QString ChooseOutputFolder(bool* ok);
  movies::AboutOutputOptions CurrentOutputOptions() const;
  movies::AboutDrawing CurrentDrawing() const;
  movies::MovieWork CurrentWork();
  movies::MovieStatusContext StatusContext() const;
  // Poster and background for the record: the .nfo addresses, else the pickers (or the
  // page's poster unattended).
  void FindPictures(movies::MovieDetail& detail, const QString& moviePath);

  // Detail page.
  void edtSearchChange();
  void edtIMDBIDChange();
  void btnSearchMovieClick();
  void btnCreateAboutImageClick();
  void btnOpenLocMovieClick();
  void btnChangePosterClick();
  void btnChangeBGPosterClick();
  void lblImdbIDClick();
  void cmbMovieResultsDropDown();
  void cmbMovieResultsCloseUp();
  void ProcessChosenResult();
  void ShowPictureInViewer(const QImage& picture);
  // The record as the Detail page shows it, and back.
  movies::MovieDetail RecordFromControls() const;
  void ShowRecord(const movies::MovieDetail& detail);
  void ShowResults(const movies::MovieResults& results);
  void ClearMovieDetail();
  void ClearMovieImages();
  void ShowAbout(const QImage& about);
  void SetPoster(const QImage& poster);
  // Loads a movie from its local files (the movie folder, or the detail folder).
  void OpenLocalMovie(bool fromMovieFolder, const QString& path);
  // Runs the search for a movie path or a typed identifier and shows the results.
  movies::SearchOutcome RunSearch(const QString& moviePath, const QString& typedId, bool bulk);

  // Settings / Batch page.
  void FillMovieGrid();
  void ShowRow(int r);
  void sgImagesDblClick();
  void sgImagesContextMenu(const QPoint& pos);
  void UpdateGridHint(const QPoint& pos);
  void DisplayLocalDetailClick();
  void RescrapeClick();
  void RenameParentDirClick();
  void RenameMovieFileClick();
  void DeleteAssociatedClick();
  void btnCreateAllAboutImagesClick();
  void btnRecreateBulkImagesClick();
  void btnCleanupFileNamesClick();
  void btnCreateFoldersForMoviesClick();
  void btnCreateDummiesClick();
  void btnSaveAboutSettingsClick();
  void btnReplaceOptionsClick();
  void lblCntDblClick();

  QTabWidget* PageControl4 = nullptr;
  TAboutTemplateList* templates = nullptr;  // cmbAboutTemplates and its buttons

  // Settings page: output options.
  QCheckBox* chkUseMovieName = nullptr;
  QCheckBox* chkSaveSummary = nullptr;
  QCheckBox* chkSaveFolderImage = nullptr;
  QCheckBox* chkRenameSource = nullptr;
  QCheckBox* chkCreateFolderEqualToMovieName = nullptr;
  QCheckBox* chkIncludeReleaseYear = nullptr;
  QCheckBox* chkGetFirstResult = nullptr;
  QCheckBox* chkUseFirstPoster = nullptr;
  QCheckBox* chkUseQuadBackground = nullptr;
  QCheckBox* chkUseFirstQuad = nullptr;
  QCheckBox* chkUsePosterForBackground = nullptr;
  QCheckBox* chkCreateAboutImageFolders = nullptr;
  QLabel* lblDefFileName = nullptr;
  QLabel* lblAboutName = nullptr;
  QLineEdit* edtAboutFName = nullptr;
  QLabel* lblFolderName = nullptr;
  QLineEdit* edtFolderFName = nullptr;
  QComboBox* cmbFileType = nullptr;
  QLabel* lblSampleMovieFilename = nullptr;
  QLabel* lblSampleAboutFilename = nullptr;
  QLabel* lblSampleDetailFilename = nullptr;
  QRadioButton* radPosterSml = nullptr;
  QRadioButton* radPosterLrg = nullptr;
  QRadioButton* radCrop = nullptr;
  QRadioButton* radStretch = nullptr;
  QPushButton* btnSaveAboutSettings = nullptr;
  QPushButton* btnReplaceOptions = nullptr;
  // Clean-up options.
  QCheckBox* chkReplaceText = nullptr;
  QCheckBox* chkRemoveSpaces = nullptr;
  QCheckBox* chkTitlecase = nullptr;
  QCheckBox* chkReplaceMovieExc = nullptr;
  // The movie list and its runs.
  QTableWidget* sgImages = nullptr;
  QLabel* lblCnt = nullptr;
  QProgressBar* pb = nullptr;
  QPushButton* btnCreateAllAboutImages = nullptr;
  QPushButton* btnRecreateBulkImages = nullptr;
  QPushButton* btnCleanupFileNames = nullptr;
  QPushButton* btnCreateFoldersForMovies = nullptr;
  QPushButton* btnCreateDummies = nullptr;
  QPushButton* btnDeleteDummies = nullptr;
  QPushButton* btnCreateM8RDB = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* mnuDisplayDetail = nullptr;
  QAction* mnuRescrape = nullptr;
  QAction* mnuRenameParent = nullptr;
  QAction* mnuRenameFile = nullptr;
  QAction* mnuDeleteAssociated = nullptr;

  // Detail page.
  QLineEdit* edtSearch = nullptr;
  QLineEdit* edtIMDBID = nullptr;
  QPushButton* btnSearchMovie = nullptr;
  QPushButton* btnOpenLocMovie = nullptr;
  QLabel* lblSelect = nullptr;
  QComboBox* cmbMovieResults = nullptr;
  QLabel* lblCurrFileLabel = nullptr;
  QLabel* lblCurrFileDisp = nullptr;
  QLabel* lblCurrFile = nullptr;  // not shown: the movie being processed
  QLabel* lblImdbID = nullptr;
  QLineEdit* edtTitle = nullptr;
  QLineEdit* edtYear = nullptr;
  QLineEdit* edtRuntime = nullptr;
  QLineEdit* edtTagLine = nullptr;
  QLineEdit* edtRating = nullptr;
  QLineEdit* edtDirector = nullptr;
  QLineEdit* edtWriter = nullptr;
  QLineEdit* edtGenre = nullptr;
  QLineEdit* edtMPAA = nullptr;
  QLineEdit* edtReleaseDate = nullptr;
  QPlainTextEdit* memPlot = nullptr;
  QPlainTextEdit* memCast = nullptr;
  QLabel* imgPoster = nullptr;
  QLabel* lblPosterSize = nullptr;
  QPushButton* btnChangePoster = nullptr;
  QPushButton* btnChangeBGPoster = nullptr;
  QPushButton* btnCreateAboutImage = nullptr;
  QFrame* pnlAboutImage = nullptr;  // the About preview's frame
  QLabel* imgAbout = nullptr;

  // The record's pictures and the shown About image.
  QImage posterImage, bgPosterImage, aboutImage;
  bool CurrPosterImage = false;
  bool CurrBGPosterImage = false;
  bool CurrBGPosterCrop = true;
  bool ItemSelected = false;
  // The results behind cmbMovieResults (texts and identifiers).
  movies::MovieResults results;
  // The movie list's rows behind sgImages.
  std::vector<movies::MovieRow> rows;

  // The preview follows the current template's aspect ratio.
  void SizeAboutPreview();
  // Shows a page of PageControl4 from the program (also while a job locks the pages).
  void ShowPage(int index);

  QWidget* BuildSettingsPage();
  QWidget* BuildDetailPage();
  void BuildMovieMenu();
  void PageControl4Changing(int index);
  void PageControl4Change(int index);
  void btnCreateM8RDBClick();
  void LoadAboutOptions();
  // The row a menu acts on (0-based into rows), -1 for none.
  int MenuRow() const;
  void SetRowPath(int r, const QString& path);
  int menuRow_ = -1;
  int currentPage_ = 0;
  bool typingSearch_ = false;  // TypingMovieSearchField
  bool typingId_ = false;      // TypingIMDBIDSearchField
  bool updatingOptions_ = false;
};
