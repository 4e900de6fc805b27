#pragma once
// "About" images: the tab with its Settings / Batch page (the output options
// and, below them, the movie list with its runs: TMovieBatchPage) and its
// Detail page (TMovieDetailPage). The tab holds the options and hands both
// pages what they need of it (TMovieTabContext).

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "core/ui/tabpage.h"
#include "movies/ui/moviepagecontext.h"

class TAboutTemplateList;
class TMovieBatchPage;
class TMovieDetailPage;

class TAboutImagesTab : public TTabPage, public TMovieTabContext {
  Q_OBJECT
 public:
  explicit TAboutImagesTab(AppState& state, QWidget* parent = nullptr);
  void TabShown() override;
  void LoadSettings() override;

  // The pickers; the default downloads the page's poster without a window. Tests and the
  // picker windows replace them.
  std::function<void(bool autoMode, movies::MovieDetail& detail)> searchPosters;
  std::function<void(bool autoMode, movies::MovieDetail& detail)> searchBackgrounds;

  // What the pages need of the tab.
  MovieRunChoices Choices() const override;
  void RestoreChoices(const MovieRunChoices& choices) override;
  movies::AboutOutputOptions CurrentOutputOptions() const override;
  movies::AboutDrawing CurrentDrawing() const override;
  movies::MovieWork CurrentWork() override;
  movies::MovieStatusContext StatusContext() const override;
  movies::CleanupOptions CleanupChoices() const override;
  QString ChooseOutputFolder(bool* ok) override;
  void LoadSelectedTemplate() override;
  void SearchPosters(bool autoMode, movies::MovieDetail& detail) override;
  void SearchBackgrounds(bool autoMode, movies::MovieDetail& detail) override;
  void DisableMovieControls() override;
  void EnableMovieControls() override;
  void UnlockPages() override;
  void ShowBatchPage() override;
  void ShowDetailPage() override;

 private:
  void UpdateSampleNames();
  // Poster and background for the record: the .nfo addresses, else the pickers (or the
  // page's poster unattended).
  void FindPictures(movies::MovieDetail& detail, const QString& moviePath);
  void SizeAboutPreview();
  // Shows a page of PageControl4 from the program (also while a job locks the pages).
  void ShowPage(int index);
  QWidget* BuildSettingsPage();
  void LoadAboutOptions();

  void onPageChanging(int index);
  void onPageChanged(int index);
  void onSaveSettings();
  void onReplaceOptions();
  void onCreateMede8erDatabase();

  QTabWidget* PageControl4 = nullptr;
  TAboutTemplateList* templates = nullptr;  // cmbAboutTemplates and its buttons
  TMovieBatchPage* batchPage = nullptr;
  TMovieDetailPage* detailPage = nullptr;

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
  QPushButton* btnCreateM8RDB = nullptr;
  // Clean-up options.
  QCheckBox* chkReplaceText = nullptr;
  QCheckBox* chkRemoveSpaces = nullptr;
  QCheckBox* chkTitlecase = nullptr;
  QCheckBox* chkReplaceMovieExc = nullptr;

  bool CurrBGPosterCrop = true;
  int currentPage_ = 0;
  bool updatingOptions_ = false;
};
