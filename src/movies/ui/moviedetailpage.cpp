/*
 * Builds and drives the movie Detail page, where a movie is searched by name or IMDB ID, a result
 * is chosen, and its record, poster and About image are shown, edited, redrawn and saved. Searches
 * go through RunSearch, which fills the result list, and ProcessChosenResult or the core
 * movies::ProcessChosenResult turns a chosen result into a record and About image that ShowRecord
 * and ShowAbout put on screen. During a batch run the page is driven from outside through
 * SetCurrentMovie, Rescrape, ShowRunMovie and ChooseResult, and app.flags.CreateAboutImageRunning
 * is the shared busy state: while it is set, choosing a result only sets ItemSelected, which ends
 * ChooseResult's waiting loop.
 */
#include "movies/ui/moviedetailpage.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QIntValidator>
#include <QThread>
#include <QVBoxLayout>

#include "aboutimages/aboutrender.h"
#include "core/textrules.h"
#include "core/ui/busyjob.h"
#include "imaging/imagehelpers.h"
#include "movies/detailfiles.h"
#include "movies/moviename.h"
#include "titles/cleanup.h"

using namespace movies;

namespace {

// The result list: opening it selects "SKIP THIS MOVIE" first, so a real choice must be made.
class TResultCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Called just before the list opens; the constructor points it at onResultsOpened.
  std::function<void()> onDropDown;
  void showPopup() override {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};

// Makes a line edit with an object name, so each field of the page can be built in one line.
QLineEdit* Field(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

// Gives a null QImage when the file is missing or cannot be decoded; callers test isNull to report
// failure.
QImage ReadPicture(const QString& path) {
  QImageReader reader(path);
  return reader.read();
}

}  // namespace

// Lays out the search row, the result and current-file rows, the record grid beside the poster
// column, and the About preview, then wires the controls.
TMovieDetailPage::TMovieDetailPage(AppState& state, TMovieTabContext& context, QWidget* parent)
    : QWidget(parent), app(state), tab(context) {
  QWidget* page = this;
  page->setObjectName("TabSheet12");
  auto* l = new QVBoxLayout(page);
  l->setSpacing(3);

  auto* search = new QHBoxLayout;
  auto* lblSearch = new QLabel("Movie name:", page);
  lblSearch->setObjectName("lblSearch");
  edtSearch = Field(page, "edtSearch");
  auto* lblId = new QLabel("IMDB ID:", page);
  lblId->setObjectName("lblIMDBID");
  edtIMDBID = Field(page, "edtIMDBID");
  // Only whole numbers from 0 to 999999999 can be typed as an ID.
  edtIMDBID->setValidator(new QIntValidator(0, 999999999, edtIMDBID));
  edtIMDBID->setMaximumWidth(90);
  btnSearchMovie = new QPushButton("Search", page);
  btnSearchMovie->setObjectName("btnSearchMovie");
  btnSearchMovie->setEnabled(false);
  btnOpenLocMovie = new QPushButton("Open local movie", page);
  btnOpenLocMovie->setObjectName("btnOpenLocMovie");
  // Only the name field stretches; labels and buttons keep their natural widths.
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblSearch, edtSearch, lblId, edtIMDBID, btnSearchMovie, btnOpenLocMovie})
    search->addWidget(w, w == edtSearch ? 1 : 0);
  l->addLayout(search);

  auto* choose = new QHBoxLayout;
  lblSelect = new QLabel("Select movie:", page);
  lblSelect->setObjectName("lblSelect");
  auto* combo = new TResultCombo(page);
  // Opening the list first selects "SKIP THIS MOVIE", so closing it without a click does not
  // silently keep an earlier choice.
  combo->onDropDown = [this] { onResultsOpened(); };
  cmbMovieResults = combo;
  cmbMovieResults->setObjectName("cmbMovieResults");
  lblCurrFileLabel = new QLabel("Current File:", page);
  lblCurrFileLabel->setObjectName("lblCurrFileLabel");
  // These three stay hidden until ShowRunRow shows the label and display; lblCurrFile is never put
  // in a layout and only holds the raw movie path.
  lblCurrFileLabel->hide();
  lblCurrFileDisp = new QLabel(page);
  lblCurrFileDisp->setObjectName("lblCurrFileDisp");
  lblCurrFileDisp->hide();
  lblCurrFile = new QLabel(page);
  lblCurrFile->setObjectName("lblCurrFile");
  lblCurrFile->hide();
  choose->addWidget(lblSelect);
  choose->addWidget(cmbMovieResults, 1);
  l->addLayout(choose);
  auto* current = new QHBoxLayout;
  current->addWidget(lblCurrFileLabel);
  current->addWidget(lblCurrFileDisp, 1);
  l->addLayout(current);

  // The record: short fields in pairs, the long ones across, plot and cast below.
  auto* body = new QHBoxLayout;
  auto* fields = new QGridLayout;
  fields->setVerticalSpacing(1);
  auto caption = [page](const QString& text, const QString& name) {
    auto* c = new QLabel(text, page);
    c->setObjectName(name);
    return c;
  };
  lblImdbID = new QLabel(page);
  lblImdbID->setObjectName("lblImdbID");
  lblImdbID->setCursor(Qt::PointingHandCursor);
  // The ID caption acts as a link: eventFilter opens the title page on click and sets its tooltip
  // on hover.
  lblImdbID->installEventFilter(this);
  edtTitle = Field(page, "edtTitle");
  edtYear = Field(page, "edtYear");
  edtRuntime = Field(page, "edtRuntime");
  edtTagLine = Field(page, "edtTagLine");
  edtRating = Field(page, "edtRating");
  edtDirector = Field(page, "edtDirector");
  edtWriter = Field(page, "edtWriter");
  edtGenre = Field(page, "edtGenre");
  edtMPAA = Field(page, "edtMPAA");
  edtReleaseDate = Field(page, "edtReleaseDate");
  fields->addWidget(caption("IMDB ID:", "lblImdbIDCaption"), 0, 0);
  fields->addWidget(lblImdbID, 0, 1);
  fields->addWidget(caption("Year:", "lblYear"), 0, 2);
  fields->addWidget(edtYear, 0, 3);
  fields->addWidget(caption("Title:", "lblTitle"), 1, 0);
  fields->addWidget(edtTitle, 1, 1, 1, 3);
  fields->addWidget(caption("Runtime:", "lblRuntime"), 2, 0);
  fields->addWidget(edtRuntime, 2, 1);
  fields->addWidget(caption("Rating:", "lblRating"), 2, 2);
  fields->addWidget(edtRating, 2, 3);
  fields->addWidget(caption("MPAA:", "lblMPAA"), 3, 0);
  fields->addWidget(edtMPAA, 3, 1);
  fields->addWidget(caption("Release Date:", "lblReleaseDate"), 3, 2);
  fields->addWidget(edtReleaseDate, 3, 3);
  const std::pair<const char*, QLineEdit*> across[] = {
      {"Tagline:", edtTagLine}, {"Director:", edtDirector}, {"Writer:", edtWriter}, {"Genre:", edtGenre}};
  int r = 4;
  for (const auto& [text, edit] : across) {
    // The caption's name comes from the field's, e.g. "edtTagLine" gives "lblTagLine".
    fields->addWidget(caption(text, "lbl" + edit->objectName().mid(3)), r, 0);
    fields->addWidget(edit, r++, 1, 1, 3);
  }
  memPlot = new QPlainTextEdit(page);
  memPlot->setObjectName("memPlot");
  memCast = new QPlainTextEdit(page);
  memCast->setObjectName("memCast");
  for (QPlainTextEdit* m : {memPlot, memCast}) m->setMinimumHeight(44);
  fields->addWidget(caption("Plot:", "lblPlot"), r, 0, Qt::AlignTop);
  fields->addWidget(memPlot, r++, 1, 1, 3);
  fields->addWidget(caption("Cast:", "lblCast"), r, 0, Qt::AlignTop);
  fields->addWidget(memCast, r, 1, 1, 3);
  // After four across rows r is 8, so plot sits in row 8 and cast in row 9, and these two rows
  // share the spare height.
  fields->setRowStretch(r - 1, 1);
  fields->setRowStretch(r, 1);
  body->addLayout(fields, 1);

  auto* posterColumn = new QVBoxLayout;
  imgPoster = new QLabel(page);
  imgPoster->setObjectName("imgPoster");
  imgPoster->setFixedSize(150, 225);
  imgPoster->setAlignment(Qt::AlignCenter);
  imgPoster->setFrameShape(QFrame::Panel);
  imgPoster->setFrameShadow(QFrame::Sunken);
  imgPoster->setToolTip("Double-click to view the poster");
  imgPoster->installEventFilter(this);
  lblPosterSize = new QLabel(page);
  lblPosterSize->setObjectName("lblPosterSize");
  lblPosterSize->setAlignment(Qt::AlignCenter);
  btnChangePoster = new QPushButton("Change", page);
  btnChangePoster->setObjectName("btnChangePoster");
  btnChangePoster->setToolTip("Choose another poster");
  btnChangeBGPoster = new QPushButton("Change background poster", page);
  btnChangeBGPoster->setObjectName("btnChangeBGPoster");
  btnChangeBGPoster->setToolTip("Choose another background (quad) poster");
  posterColumn->addWidget(imgPoster, 0, Qt::AlignHCenter);
  posterColumn->addWidget(lblPosterSize);
  posterColumn->addWidget(btnChangePoster);
  posterColumn->addWidget(btnChangeBGPoster);
  posterColumn->addStretch(1);
  body->addLayout(posterColumn);
  l->addLayout(body, 1);

  // The About preview: 168 high, as wide as the template's aspect needs.
  auto* aboutRow = new QHBoxLayout;
  btnCreateAboutImage = new QPushButton("Re-create Image", page);
  btnCreateAboutImage->setObjectName("btnCreateAboutImage");
  btnCreateAboutImage->setToolTip("Draw the About image again from the details shown and save it");
  pnlAboutImage = new QFrame(page);
  pnlAboutImage->setObjectName("pnlAboutImage");
  // A plain line on all four sides: a sunken panel draws its right and bottom
  // edges in the light colour, which vanishes against the page.
  pnlAboutImage->setFrameShape(QFrame::Box);
  pnlAboutImage->setFrameShadow(QFrame::Plain);
  {
    // The box line is drawn in the WindowText colour, which is set to the palette's Dark colour
    // here.
    QPalette framePalette = pnlAboutImage->palette();
    framePalette.setColor(QPalette::WindowText, framePalette.color(QPalette::Dark));
    pnlAboutImage->setPalette(framePalette);
  }
  imgAbout = new QLabel(pnlAboutImage);
  imgAbout->setObjectName("imgAbout");
  imgAbout->setAlignment(Qt::AlignCenter);
  // The 3-pixel offset matches the 6 extra pixels SizeAboutPreview gives the frame, leaving a
  // 3-pixel margin on each side.
  imgAbout->move(3, 3);
  imgAbout->setToolTip("Double-click to view the About image");
  imgAbout->installEventFilter(this);
  aboutRow->addWidget(btnCreateAboutImage, 0, Qt::AlignBottom);
  aboutRow->addStretch(1);
  aboutRow->addWidget(pnlAboutImage);
  l->addLayout(aboutRow);

  connect(edtSearch, &QLineEdit::textChanged, this, &TMovieDetailPage::onSearchTextChanged);
  connect(edtIMDBID, &QLineEdit::textChanged, this, &TMovieDetailPage::onIdTextChanged);
  // Enter in either field searches only when the search button is enabled, so a blank search is
  // never started.
  for (QLineEdit* e : {edtSearch, edtIMDBID})
    connect(e, &QLineEdit::returnPressed, this, [this] {
      if (btnSearchMovie->isEnabled()) btnSearchMovie->click();
    });
  connect(btnSearchMovie, &QPushButton::clicked, this, &TMovieDetailPage::onSearch);
  connect(btnOpenLocMovie, &QPushButton::clicked, this, &TMovieDetailPage::onOpenLocalMovie);
  connect(btnCreateAboutImage, &QPushButton::clicked, this, &TMovieDetailPage::onCreateAboutImage);
  connect(btnChangePoster, &QPushButton::clicked, this, &TMovieDetailPage::onChangePoster);
  connect(btnChangeBGPoster, &QPushButton::clicked, this, &TMovieDetailPage::onChangeBackground);
  // activated fires only on a user's choice, not when ShowResults refills the list.
  connect(cmbMovieResults, &QComboBox::activated, this, &TMovieDetailPage::onResultChosen);
}

// Typing a name clears the ID and the reverse; the flags keep the cleared field's handler from
// clearing the field being typed in.
void TMovieDetailPage::onSearchTextChanged() {
  // Set by onIdTextChanged while it clears this field, so that clear does not clear the ID back.
  if (typingId_) return;
  typingSearch_ = true;
  edtIMDBID->clear();
  typingSearch_ = false;
  btnSearchMovie->setEnabled(!txt::IsBlank(edtSearch->text()));
}

void TMovieDetailPage::onIdTextChanged() {
  if (typingSearch_) return;
  typingId_ = true;
  edtSearch->clear();
  typingId_ = false;
  btnSearchMovie->setEnabled(!txt::IsBlank(edtIMDBID->text()));
}

// Stores the results and refills the list with signals blocked, selecting the entry the results
// name as selected.
void TMovieDetailPage::ShowResults(const MovieResults& r) {
  results = r;
  const QSignalBlocker block(cmbMovieResults);
  cmbMovieResults->clear();
  cmbMovieResults->addItems(r.texts);
  cmbMovieResults->setCurrentIndex(r.selected);
}

// Clears the page, then looks the movie up by file path or typed ID through SearchMovie, or, with
// neither, by the name typed in the search field.
SearchOutcome TMovieDetailPage::RunSearch(const QString& moviePath, const QString& typedId, bool bulk) {
  ShowResults({});
  ClearMovieDetail();
  ClearMovieImages();
  // Lets the cleared page repaint before the lookup runs.
  QApplication::processEvents();
  const bool english = app.settings.LoadAboutImage().IMDBLanguageForceEnglish;
  const QString site = MovieSiteInUse(app.services, english);
  MovieLookup lookup{MakeRetrieveContext(app), site,
                     MovieNameContext{SiteHostKey(site), app.rules.MovieRep.items(), tab.Choices().includeReleaseYear},
                     bulk};
  if (bulk) lookup.retrieve.prompts = nullptr;  // a run's failures go to its log
  SearchOutcome outcome;
  // A movie path or a non-blank typed ID goes to SearchMovie; otherwise the search URL is built
  // from the trimmed name field.
  if (!moviePath.isEmpty() || !txt::IsBlank(typedId)) {
    outcome = SearchMovie(lookup, moviePath, typedId);
  } else {
    outcome.address = BuildSearchUrl(site, txt::Trim(edtSearch->text()));
    QStringList lines;
    outcome.status = RetrieveResults(lookup.retrieve, outcome.address, lines, false);
    outcome.results = ParseSearchResults(lines.join(u'\n'), false);
  }
  // A message from the lookup is shown as an error, yet the results, possibly empty, are still
  // shown.
  if (!outcome.message.isEmpty()) app.prompts.Message(outcome.message, QString(), MsgKind::Error);
  ShowResults(outcome.results);
  return outcome;
}

// Searches from the typed name or ID; with the first-result option it asks for an output folder
// first and gives up if that is cancelled.
void TMovieDetailPage::onSearch() {
  if (!app.web.Connected()) {
    app.prompts.Message(kNoConnectionMessage);
    return;
  }
  lblCurrFile->clear();
  QString folder;
  if (tab.Choices().firstResult) {
    bool ok = true;
    folder = tab.ChooseOutputFolder(&ok);
    if (!ok) return;
  }
  const QString typedId = edtIMDBID->text();
  tab.DisableMovieControls();
  // Holds the running flag through the search so the page's controls and choice handling treat it
  // as busy.
  BusyFlag busy(app.flags.CreateAboutImageRunning);
  RunSearch({}, typedId, false);
  if (!txt::IsBlank(typedId) && !results.isEmpty()) {
    // A typed identifier names the movie: it is processed at once.
    busy.End();
    ProcessChosenResult();
  } else if (!results.isEmpty() && tab.Choices().firstResult) {
    const int chosen = cmbMovieResults->currentIndex();
    // Guards against an empty selection (-1) or an index past the stored results.
    if (chosen >= 0 && chosen < results.size()) {
      const ChosenOutcome out =
          movies::ProcessChosenResult(tab.CurrentWork(), results.texts[chosen], results.ids[chosen], {}, folder);
      ShowRecord(out.detail);
      ShowAbout(out.about);
      if (out.retrieved && !out.Problem()) app.prompts.Message(out.Problem().message(), QString(), MsgKind::Error);
    }
  }
  busy.End();
  tab.EnableMovieControls();
}

// Selects entry 0, "SKIP THIS MOVIE", when the list holds more than one entry.
void TMovieDetailPage::onResultsOpened() {
  if (cmbMovieResults->count() > 1) cmbMovieResults->setCurrentIndex(0);
}

// Entry 1 reading the cancel-bulk text ends the run: the list is emptied, CreateRunCancelled is
// emitted and the Batch page is shown; any other choice is processed.
void TMovieDetailPage::onResultChosen() {
  const int index = cmbMovieResults->currentIndex();
  if (index != 1 || cmbMovieResults->itemText(1) != QLatin1String(kCancelBulkAction)) {
    ProcessChosenResult();
    return;
  }
  ShowResults({});
  emit CreateRunCancelled();
  tab.ShowBatchPage();
  QApplication::processEvents();
}

void TMovieDetailPage::ProcessChosenResult() {
  // A run waiting in ChooseResult picks up this choice itself once the loop sees ItemSelected.
  if (app.flags.CreateAboutImageRunning) {
    ItemSelected = true;  // a run waits for this choice
    return;
  }
  const int chosen = cmbMovieResults->currentIndex();
  const QString text = cmbMovieResults->currentText();
  // Nothing is processed for the skip entry or an index outside the results; the controls are
  // still re-enabled below.
  if (!IsSkipChoice(text) && chosen >= 0 && chosen < results.size()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // lblCurrFile holds the movie being worked on; empty means no movie file, so the user picks an
    // output folder instead.
    const QString movie = lblCurrFile->text();
    bool ok = true;
    QString folder = movie;
    if (movie.isEmpty()) {
      // The wait cursor is lifted while the folder dialog is open.
      QApplication::restoreOverrideCursor();
      folder = tab.ChooseOutputFolder(&ok);
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (ok) {
      tab.DisableMovieControls();
      BusyFlag busy(app.flags.CreateAboutImageRunning);
      const ChosenOutcome out =
          movies::ProcessChosenResult(tab.CurrentWork(), text, results.ids[chosen], movie, folder);
      busy.End();
      ShowRecord(out.detail);
      ShowAbout(out.about);
      // Processing may rename the movie file; the batch list and the file list then follow the new
      // path.
      if (!movie.isEmpty() && out.moviePath != movie) {
        emit MovieRenamed(movie, out.moviePath);
        app.fileList->ReplaceLine(movie, out.moviePath);
      }
      if (out.retrieved && !out.Problem()) app.prompts.Message(out.Problem().message(), QString(), MsgKind::Error);
    }
    QApplication::restoreOverrideCursor();
  }
  tab.EnableMovieControls();
  lblCurrFile->clear();
  lblCurrFileDisp->clear();
}

// Collects the shown record, with the poster and background images and their current flags, into
// one MovieDetail.
MovieDetail TMovieDetailPage::RecordFromControls() const {
  MovieDetail d;
  d.ImdbID = lblImdbID->text();
  d.Title = edtTitle->text();
  d.Year = edtYear->text();
  d.Runtime = edtRuntime->text();
  d.Tagline = edtTagLine->text();
  d.Rating = edtRating->text();
  d.Director = edtDirector->text();
  d.Writer = edtWriter->text();
  d.Genre = edtGenre->text();
  d.MPAA = edtMPAA->text();
  d.ReleaseDate = edtReleaseDate->text();
  d.Plot = memPlot->toPlainText();
  d.Cast = memCast->toPlainText().split(u'\n');
  // Splitting empty text gives one empty string, which is turned into an empty cast list.
  if (d.Cast == QStringList{QString()}) d.Cast.clear();
  d.Poster = posterImage;
  d.CurrPosterImage = CurrPosterImage;
  d.Background = bgPosterImage;
  d.CurrBGPosterImage = CurrBGPosterImage;
  return d;
}

void TMovieDetailPage::ShowRecord(const MovieDetail& d) {
  lblImdbID->setText(d.ImdbID);
  edtTitle->setText(d.Title);
  edtYear->setText(d.Year);
  edtRuntime->setText(d.Runtime);
  edtTagLine->setText(d.Tagline);
  edtRating->setText(d.Rating);
  edtDirector->setText(d.Director);
  edtWriter->setText(d.Writer);
  edtGenre->setText(d.Genre);
  edtMPAA->setText(d.MPAA);
  edtReleaseDate->setText(d.ReleaseDate);
  memPlot->setPlainText(d.Plot);
  memCast->setPlainText(d.Cast.join(u'\n'));
  for (QPlainTextEdit* m : {memPlot, memCast}) m->moveCursor(QTextCursor::Start);
  // A poster is shown only when marked current and not null; otherwise all images are cleared,
  // which is why the background is set after this.
  if (d.CurrPosterImage && !d.Poster.isNull())
    SetPoster(d.Poster);
  else
    ClearMovieImages();
  bgPosterImage = d.Background;
  CurrBGPosterImage = d.CurrBGPosterImage && !d.Background.isNull();
}

void TMovieDetailPage::ClearMovieDetail() {
  for (QLineEdit* e : {edtTitle, edtYear, edtRuntime, edtTagLine, edtRating, edtDirector, edtWriter, edtGenre, edtMPAA,
                       edtReleaseDate})
    e->clear();
  lblImdbID->clear();
  memPlot->clear();
  memCast->clear();
  lblPosterSize->clear();
}

void TMovieDetailPage::ClearMovieImages() {
  const QColor face = palette().color(QPalette::Button);
  // Both previews are filled with the button face colour at their own sizes.
  imgPoster->setPixmap(QPixmap::fromImage(ImagePaintColour(imgPoster->size(), face)));
  imgAbout->setPixmap(QPixmap::fromImage(ImagePaintColour(imgAbout->size(), face)));
  posterImage = {};
  bgPosterImage = {};
  aboutImage = {};
  CurrPosterImage = false;
  CurrBGPosterImage = false;
}

void TMovieDetailPage::SetPoster(const QImage& poster) {
  posterImage = poster;
  CurrPosterImage = !poster.isNull();
  imgPoster->setPixmap(QPixmap::fromImage(
      poster.scaled(imgPoster->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  // e.g. a 1000 by 1500 poster shows "1000X1500".
  lblPosterSize->setText(QString::number(poster.width()) + "X" + QString::number(poster.height()));
  imgPoster->setEnabled(true);
}

void TMovieDetailPage::ShowAbout(const QImage& about) {
  aboutImage = about;
  // A null image is stored but the preview keeps its last picture.
  if (about.isNull()) return;
  imgAbout->setPixmap(
      QPixmap::fromImage(about.scaled(imgAbout->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Redraws the About image from the fields as shown and saves the image and the detail file to the
// chosen folder.
void TMovieDetailPage::onCreateAboutImage() {
  bool ok = true;
  const QString folder = tab.ChooseOutputFolder(&ok);
  if (!ok) return;
  tab.DisableMovieControls();
  const MovieDetail d = RecordFromControls();
  ShowAbout(DrawMovieAbout(tab.CurrentDrawing(), d));
  const QString text = cmbMovieResults->currentText();
  const AboutOutputOptions o = tab.CurrentOutputOptions();
  Result problem;
  // With an empty folder the image is not saved, but the detail is still written below.
  if (!folder.isEmpty()) {
    const SaveAboutOutcome saved = SaveAboutImage(true, text, folder, text, aboutImage, d, o);
    problem = saved.result;
  }
  // The first failure is kept: a failed image save is reported even when the detail save also
  // fails.
  if (const Result r = SaveMovieDetail(app.home.movieDetail(), text, d, folder, o.Xml()); problem && !r) problem = r;
  if (!problem) app.prompts.Message(problem.message(), QString(), MsgKind::Error);
  tab.EnableMovieControls();
}

void TMovieDetailPage::onOpenLocalMovie() {
  FileDialogOptions o;
  o.title = "Open Summary File";
  o.filter = "Summary File/Text File|*.txt|All Files|*.*";
  o.defaultExt = ".txt";
  o.initialDir = app.home.movieDetail();
  const QString path = app.prompts.OpenFile(o);
  if (!path.isEmpty()) OpenLocalMovie(false, path);
}

// Shows a movie from its local summary file and the pictures found beside it, without any web
// lookup.
void TMovieDetailPage::OpenLocalMovie(bool fromMovieFolder, const QString& path) {
  ShowResults({});
  ClearMovieDetail();
  ClearMovieImages();
  QApplication::processEvents();
  // Both flags are set so clearing each field does not trigger the other's handler.
  typingSearch_ = typingId_ = true;
  edtSearch->clear();
  edtIMDBID->clear();
  typingSearch_ = typingId_ = false;
  // A missing summary file leaves the page cleared and re-enables the controls.
  if (!QFileInfo(path).isFile()) {
    app.prompts.Message("The local files could not be located!");
    tab.EnableMovieControls();
    return;
  }
  tab.ShowDetailPage();
  typingSearch_ = true;
  // The search field shows the file's name without extension, e.g. "Movie (1999).txt" gives "Movie
  // (1999)".
  edtSearch->setText(txt::ChangeFileExt(txt::ExtractFileName(path), QString()));
  typingSearch_ = false;
  const LocalMovieFiles files =
      FindLocalMovieFiles(fromMovieFolder, path, app.home.movieDetail(), tab.CurrentOutputOptions());
  bool failed = false;
  if (!files.detail.isEmpty()) {
    MovieDetail d = ReadDetailFile(files.detail);
    ShowRecord(d);
    ShowResults(ResultsForDetail(d));
  }
  if (!files.poster.isEmpty()) {
    const QImage poster = ReadPicture(files.poster);
    // Any picture that fails to read is counted, and one message is shown at the end.
    failed |= poster.isNull();
    if (!poster.isNull()) SetPoster(poster);
  }
  // From a movie folder the saved About image is shown; otherwise the background is read and the
  // About image is drawn from the shown record.
  if (fromMovieFolder) {
    if (!files.about.isEmpty()) {
      const QImage about = ReadPicture(files.about);
      failed |= about.isNull();
      ShowAbout(about);
    }
  } else {
    if (!files.background.isEmpty()) {
      bgPosterImage = ReadPicture(files.background);
      failed |= bgPosterImage.isNull();
      CurrBGPosterImage = !bgPosterImage.isNull();
    }
    ShowAbout(DrawMovieAbout(tab.CurrentDrawing(), RecordFromControls()));
  }
  if (failed) app.prompts.Message("Could not open File");
  tab.EnableMovieControls();
}

void TMovieDetailPage::onOpenTitlePage() {
  // A blank ID opens nothing; without a connection only the message is shown.
  if (txt::IsBlank(lblImdbID->text())) return;
  if (!app.web.Connected()) {
    app.prompts.Message(kNoConnectionMessage);
    return;
  }
  OpenExternal(app.web, TitlePageUrl(app.services.MovieSite, lblImdbID->text()));
}

void TMovieDetailPage::ShowPictureInViewer(const QImage& picture) {
  // Only an image with a picture is opened: it is saved as a copy in the covers temp folder and
  // the copy is opened.
  if (!ImageContainsPic(picture)) return;
  const QString copy = SaveViewerCopy(picture, app.home.coversTemp());
  if (!copy.isEmpty()) OpenExternal(app.web, copy);
}

void TMovieDetailPage::onChangePoster() {
  MovieDetail d = RecordFromControls();
  tab.SearchPosters(false, d);
  // The search works on d; its poster is shown only when marked current and not null afterwards.
  if (d.CurrPosterImage && !d.Poster.isNull()) SetPoster(d.Poster);
}

void TMovieDetailPage::onChangeBackground() {
  MovieDetail d = RecordFromControls();
  tab.SearchBackgrounds(false, d);
  bgPosterImage = d.Background;
  CurrBGPosterImage = d.CurrBGPosterImage && !d.Background.isNull();
}

void TMovieDetailPage::ApplyEnabledRules(bool connected, bool useQuadBackground) {
  // Search needs a connection and text in either field.
  btnSearchMovie->setEnabled(connected && !(txt::IsBlank(edtSearch->text()) && txt::IsBlank(edtIMDBID->text())));
  // Poster changes need both a title and an ID on the page.
  const bool haveMovie = !txt::IsBlank(edtTitle->text()) && !txt::IsBlank(lblImdbID->text());
  btnChangePoster->setEnabled(connected && haveMovie);
  btnChangeBGPoster->setEnabled(connected && haveMovie && useQuadBackground);
  // Re-creating needs at least one entry in the result list.
  btnCreateAboutImage->setEnabled(cmbMovieResults->count() > 0);
  pnlAboutImage->setEnabled(true);
}

void TMovieDetailPage::DisableExtras() {
  imgPoster->setEnabled(false);
  pnlAboutImage->setEnabled(false);
}

void TMovieDetailPage::FocusSearch() { edtSearch->setFocus(); }

// The preview is 168 high and as wide as AboutPreviewWidth gives for the aspect; the frame adds 3
// pixels on each side, and a shown About image is rescaled to the new size.
void TMovieDetailPage::SizeAboutPreview(int backgroundAspect) {
  const int width = AboutPreviewWidth(backgroundAspect);
  imgAbout->setFixedSize(width, 168);
  pnlAboutImage->setFixedSize(width + 6, 168 + 6);
  if (!aboutImage.isNull()) ShowAbout(aboutImage);
}

void TMovieDetailPage::SetCurrentMovie(const QString& path) {
  lblCurrFile->setText(path);
  // The displayed copy has each "&" doubled; lblCurrFile keeps the path as given.
  lblCurrFileDisp->setText(txt::ReplaceAll(path, "&", "&&"));
}

void TMovieDetailPage::OpenListedMovie(bool fromMovieFolder, const QString& path) {
  lblCurrFile->setText(path);
  OpenLocalMovie(fromMovieFolder, path);
}

// Searches for a listed movie and, with the first-result option and at least one real result,
// processes the selected one and returns its path, which may be renamed; otherwise returns
// nothing.
std::optional<QString> TMovieDetailPage::Rescrape(const QString& path) {
  SetCurrentMovie(path);
  tab.DisableMovieControls();
  tab.ShowDetailPage();
  BusyFlag busy(app.flags.CreateAboutImageRunning);
  RunSearch(path, {}, false);
  typingSearch_ = true;
  edtSearch->setText(txt::ChangeFileExt(txt::ExtractFileName(path), QString()));
  typingSearch_ = false;
  std::optional<QString> processed;
  if (results.FirstReal() >= 0 && tab.Choices().firstResult) {
    const int chosen = cmbMovieResults->currentIndex();
    // The selected index comes from ShowResults, which applies the results' own selected entry.
    const ChosenOutcome out =
        movies::ProcessChosenResult(tab.CurrentWork(), results.texts[chosen], results.ids[chosen], path, path);
    ShowRecord(out.detail);
    ShowAbout(out.about);
    if (out.moviePath != path) app.fileList->ReplaceLine(path, out.moviePath);
    processed = out.moviePath;
    if (out.retrieved && !out.Problem()) app.prompts.Message(out.Problem().message(), QString(), MsgKind::Error);
    lblCurrFile->clear();
    lblCurrFileDisp->clear();
  }
  // Without the first-result option the user chooses on this page, which goes on for this movie.
  busy.End();
  return processed;
}

// Hiding the row also clears the held path and its display.
void TMovieDetailPage::ShowRunRow(bool shown) {
  lblCurrFileLabel->setVisible(shown);
  lblCurrFileDisp->setVisible(shown);
  if (shown) return;
  lblCurrFile->clear();
  lblCurrFileDisp->clear();
}

void TMovieDetailPage::ShowRunMovie(const QString& path, bool searching) {
  tab.ShowDetailPage();
  lblCurrFile->setText(path);
  const QString shown = txt::ReplaceAll(ParentAndName(path), "&", "&&");
  // The display shows the parent folder and name, prefixed "Searching for .." while a search runs.
  lblCurrFileDisp->setText((searching ? "Searching for .." : "..") + shown);
}

// Returns the index chosen, kChooseSkip for the skip entry or no choice, or kChooseCancel when the
// run stopped while waiting.
int TMovieDetailPage::ChooseResult(const MovieResults& found, bool firstResult) {
  ShowResults(found);
  if (firstResult) return ChooseFirstResult(found);
  // Wait for the user's choice.
  ItemSelected = false;
  lblSelect->setEnabled(true);
  cmbMovieResults->setEnabled(true);
  cmbMovieResults->setPlaceholderText("Please select movie!");
  // With no entry selected the placeholder text is shown.
  cmbMovieResults->setCurrentIndex(-1);
  QApplication::restoreOverrideCursor();
  // Polls events every 20 ms or so until a choice is made or the run's flag is cleared by a
  // cancel.
  while (!ItemSelected && app.flags.CreateAboutImageRunning) {
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    QThread::msleep(20);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cmbMovieResults->setPlaceholderText(QString());
  // The run was stopped while waiting: the list and held path are cleared.
  if (!app.flags.CreateAboutImageRunning) {
    ShowResults({});
    lblCurrFile->clear();
    return kChooseCancel;
  }
  lblSelect->setEnabled(false);
  cmbMovieResults->setEnabled(false);
  const int chosen = cmbMovieResults->currentIndex();
  // Index 0 is the skip entry, and -1 means nothing was chosen; both skip.
  return chosen <= 0 ? kChooseSkip : chosen;
}

// Gives the ID label a link's click and tooltip, and opens either picture in a viewer on
// double-click.
bool TMovieDetailPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblImdbID && event->type() == QEvent::MouseButtonRelease) {
    onOpenTitlePage();
    return true;
  }
  if (watched == lblImdbID && event->type() == QEvent::Enter) {
    lblImdbID->setToolTip(txt::IsBlank(lblImdbID->text()) ? QString()
                                                          : TitlePageUrl(app.services.MovieSite, lblImdbID->text()));
  }
  if ((watched == imgPoster || watched == imgAbout) && event->type() == QEvent::MouseButtonDblClick) {
    // The poster opens only when it is marked current; otherwise an empty image is passed and
    // nothing opens.
    ShowPictureInViewer(watched == imgPoster ? (CurrPosterImage ? posterImage : QImage()) : aboutImage);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
