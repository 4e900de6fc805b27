#pragma once
// The Detail page of the "About" images tab: one movie's search, the choice of
// a result, its detail record with poster and About preview, and the outputs.
// The movie list's runs use it to show the movie they work on and to let the
// user choose a result.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "app/appstate.h"
#include "movies/moviesearch.h"
#include "movies/ui/moviepagecontext.h"

class TMovieDetailPage : public QWidget {
  Q_OBJECT
 public:
  TMovieDetailPage(AppState& state, TMovieTabContext& context, QWidget* parent = nullptr);

  // Sets the enabled state of the page's buttons by their rules (after the tab turned every control on).
  void ApplyEnabledRules(bool connected, bool useQuadBackground);
  // The controls a busy tab turns off beside its buttons and fields.
  void DisableExtras();
  void FocusSearch();
  // The preview follows the current template's aspect ratio.
  void SizeAboutPreview(int backgroundAspect);

  // Loads a movie from its local files (the movie folder, or the detail folder).
  void OpenLocalMovie(bool fromMovieFolder, const QString& path);
  // The same for a movie of the list: later choices on this page go on for that movie.
  void OpenListedMovie(bool fromMovieFolder, const QString& path);
  // Searches again for a movie of the list. With the first-result option its outputs are
  // made at once and the movie's path afterwards is returned (renamed or not); otherwise the
  // user chooses on this page and nothing is returned.
  std::optional<QString> Rescrape(const QString& path);

  // A create run's view of the page: the row with the movie being worked on, and the choice.
  void ShowRunRow(bool shown);
  void ShowRunMovie(const QString& path, bool searching);
  // The index chosen among the results, kChooseSkip or kChooseCancel; waits for the user
  // unless the first result is taken.
  int ChooseResult(const movies::MovieResults& found, bool firstResult);

 signals:
  // A movie of the list was renamed by its processing here.
  void MovieRenamed(const QString& oldPath, const QString& newPath);
  // "CANCEL BULK ACTION" was chosen while a create run waited.
  void CreateRunCancelled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onSearchTextChanged();
  void onIdTextChanged();
  void onSearch();
  void onCreateAboutImage();
  void onOpenLocalMovie();
  void onChangePoster();
  void onChangeBackground();
  void onOpenTitlePage();
  void onResultsOpened();
  void onResultChosen();
  void ProcessChosenResult();
  void ShowPictureInViewer(const QImage& picture);
  // The record as the page shows it, and back.
  movies::MovieDetail RecordFromControls() const;
  void ShowRecord(const movies::MovieDetail& detail);
  void ShowResults(const movies::MovieResults& results);
  void ClearMovieDetail();
  void ClearMovieImages();
  void ShowAbout(const QImage& about);
  void SetPoster(const QImage& poster);
  void SetCurrentMovie(const QString& path);
  // Runs the search for a movie path or a typed identifier and shows the results.
  movies::SearchOutcome RunSearch(const QString& moviePath, const QString& typedId, bool bulk);

  AppState& app;
  TMovieTabContext& tab;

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
  bool ItemSelected = false;
  // The results behind cmbMovieResults (texts and identifiers).
  movies::MovieResults results;
  bool typingSearch_ = false;  // TypingMovieSearchField
  bool typingId_ = false;      // TypingIMDBIDSearchField
};
