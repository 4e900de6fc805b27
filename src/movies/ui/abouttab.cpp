/*
 * Builds the movie About-image tab: a tab widget holding a settings and batch page (template list,
 * output check boxes, default names, sample names, the batch list) and a detail page, and turns
 * the widgets' state into the option records the movie runs read. Settings flow from the stored
 * AboutImageSettings into the widgets in LoadAboutOptions and back in onSaveSettings, with
 * updatingOptions_ holding off sample-name updates while loading. The batch and detail pages
 * receive this tab and are wired to each other. Page switches are refused while a job locks the
 * pages, and DisableMovieControls and EnableMovieControls bracket runs.
 */
#include "movies/ui/abouttab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "aboutimages/aboutrender.h"
#include "aboutimages/ui/abouttemplatelist.h"
#include "core/textrules.h"
#include "movies/mede8erdb.h"
#include "movies/moviename.h"
#include "movies/ui/moviebatchpage.h"
#include "movies/ui/moviedetailpage.h"
#include "movies/ui/tfrmimages.h"
#include "movies/ui/tfrmquads.h"
#include "rules/ui/tfrmexceptions.h"
#include "titles/cleanup.h"

using namespace movies;

namespace {

// Each helper gives the widget its parent, which owns it, and an object name.
QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  return c;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Without a hint the caption doubles as the tooltip.
  b->setToolTip(hint.isEmpty() ? text : hint);
  return b;
}

}  // namespace

TAboutImagesTab::TAboutImagesTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  PageControl4 = new QTabWidget(this);
  PageControl4->setObjectName("PageControl4");
  // The detail page must exist before BuildSettingsPage, because the batch page built there takes
  // it; the batch page and template list exist only after that call, so the connections below must
  // follow it.
  detailPage = new TMovieDetailPage(app, *this, PageControl4);
  PageControl4->addTab(BuildSettingsPage(), "Settings / Batch");
  PageControl4->addTab(detailPage, "Detail");
  layout->addWidget(PageControl4);
  // Renames and cancelled create runs on the detail page reach the batch page.
  connect(detailPage, &TMovieDetailPage::MovieRenamed, batchPage, &TMovieBatchPage::MovieRenamed);
  connect(detailPage, &TMovieDetailPage::CreateRunCancelled, batchPage, &TMovieBatchPage::CancelCreateRun);

  // The pickers: "Change" opens them to choose; a retrieval opens them unattended.
  searchPosters = [this](bool autoMode, MovieDetail& d) {
    // In manual mode the picker gets no page addresses and never takes the first poster; useFirst
    // needs both auto mode and the option. A picker that returns nothing leaves the poster as it
    // was.
    PosterPickRequest r;
    r.title = d.Title;
    r.imdbId = d.ImdbID;
    if (autoMode) {
      r.imdbImageUrl = d.PosterUrl;
      r.posterPageUrl = d.PosterPageUrl;
    }
    r.autoSearch = autoMode;
    r.useFirst = autoMode && chkUseFirstPoster->isChecked();
    r.smaller = radPosterSml->isChecked();
    if (const std::optional<QImage> poster = ChoosePoster(app, r, this)) {
      d.Poster = *poster;
      d.CurrPosterImage = !poster->isNull();
    }
  };
  // The background picker also gets the current poster, for the poster-as-background option, along
  // with the template's aspect and the crop choice.
  searchBackgrounds = [this](bool autoMode, MovieDetail& d) {
    BackgroundPickRequest r;
    r.title = d.Title;
    r.imdbId = d.ImdbID;
    r.aspect = templates->Current().BackGroundAspect;
    r.crop = CurrBGPosterCrop;
    r.autoSearch = autoMode;
    r.useFirst = autoMode && chkUseFirstQuad->isChecked();
    r.usePosterForBackground = chkUsePosterForBackground->isChecked();
    r.poster = d.Poster;
    r.currPosterImage = d.CurrPosterImage;
    const BackgroundPick pick = ChooseBackground(app, r, this);
    if (pick.background) {
      d.Background = *pick.background;
      d.CurrBGPosterImage = !pick.background->isNull();
    }
    (pick.crop ? radCrop : radStretch)->setChecked(true);
    // The picker's crop answer is written to the radio buttons and CurrBGPosterCrop even when no
    // background was chosen.
    CurrBGPosterCrop = pick.crop;
  };

  connect(templates, &TAboutTemplateList::TemplateLoaded, this, &TAboutImagesTab::SizeAboutPreview);
  // The preview is sized once for the template loaded now; later loads resize it through the
  // signal.
  SizeAboutPreview();
  // Page changes are refused while a movie job runs.
  connect(PageControl4, &QTabWidget::currentChanged, this, &TAboutImagesTab::onPageChanging);
}

QWidget* TAboutImagesTab::BuildSettingsPage() {
  auto* page = new QWidget(PageControl4);
  page->setObjectName("TabSheet4");
  auto* l4 = new QVBoxLayout(page);
  l4->setSpacing(2);
  l4->setContentsMargins(4, 4, 4, 4);
  templates = new TAboutTemplateList(app, page);
  templates->setObjectName("AboutTemplates");
  l4->addWidget(templates);

  // Output options: the long captions on the left, the short ones on the right, then the
  // names with their samples and the clean-up options.
  auto* grpOptions = new QGroupBox(page);
  grpOptions->setObjectName("grpAboutOptions");
  auto* og = new QGridLayout(grpOptions);
  og->setVerticalSpacing(0);
  og->setHorizontalSpacing(6);
  og->setContentsMargins(4, 2, 4, 2);
  chkUseMovieName = Check(grpOptions, "chkUseMovieName", "Use movie's filename for the About Image filename");
  chkSaveSummary = Check(grpOptions, "chkSaveSummary", "Save an .xml movie info file along with the About Image");
  chkSaveFolderImage = Check(grpOptions, "chkSaveFolderImage", "Save a Folder Image along with the About Image");
  chkRenameSource = Check(grpOptions, "chkRenameSource", "Rename movie's filename to match retrieved movie title");
  chkCreateFolderEqualToMovieName = Check(grpOptions, "chkCreateFolderEqualToMovieName",
                                          "Put files into folder with name equal to retrieved movie title");
  chkIncludeReleaseYear = Check(grpOptions, "chkIncludeReleaseYear", "Append Release Year to filenames");
  chkGetFirstResult =
      Check(grpOptions, "chkGetFirstResult", "Use first search result's details for Images && Summary File");
  chkUseFirstPoster = Check(grpOptions, "chkUseFirstPoster", "Use first poster found");
  chkUseQuadBackground = Check(grpOptions, "chkUseQuadBackground", "Use quad Poster for About Image background");
  chkUseFirstQuad = Check(grpOptions, "chkUseFirstQuad", "Use first quad poster found");
  chkUsePosterForBackground = Check(grpOptions, "chkUsePosterForBackground", "Poster as background if no quad");
  chkCreateAboutImageFolders = Check(grpOptions, "chkCreateAboutImageFolders", "Mirror movie folders in a folder");
  chkCreateAboutImageFolders->setToolTip(
      "Put the images of each movie into a copy of its folders below an output folder you choose");
  // Pairs of a long and a short caption; the longest ones on rows of their own.
  og->addWidget(chkUseMovieName, 0, 0);
  og->addWidget(chkIncludeReleaseYear, 0, 1);
  og->addWidget(chkSaveSummary, 1, 0);
  og->addWidget(chkCreateAboutImageFolders, 1, 1);
  og->addWidget(chkSaveFolderImage, 2, 0);
  og->addWidget(chkUseFirstPoster, 2, 1);
  og->addWidget(chkRenameSource, 3, 0);
  // These two captions span both columns.
  og->addWidget(chkCreateFolderEqualToMovieName, 4, 0, 1, 2);
  og->addWidget(chkGetFirstResult, 5, 0);
  og->addWidget(chkUseQuadBackground, 6, 0, 1, 2);
  og->addWidget(chkUseFirstQuad, 7, 0);
  og->addWidget(chkUsePosterForBackground, 7, 1);
  auto* names = new QHBoxLayout;
  lblDefFileName = Label(grpOptions, "lblDefFileName", "Default names:");
  lblAboutName = Label(grpOptions, "lblAboutName", "About");
  edtAboutFName = new QLineEdit(grpOptions);
  edtAboutFName->setObjectName("edtAboutFName");
  lblFolderName = Label(grpOptions, "lblFolderName", "Folder");
  edtFolderFName = new QLineEdit(grpOptions);
  edtFolderFName->setObjectName("edtFolderFName");
  cmbFileType = new QComboBox(grpOptions);
  cmbFileType->setObjectName("cmbFileType");
  // The item index is what DefFileType stores: 0 GIF, 1 JPG, 2 BMP.
  cmbFileType->addItems({"GIF", "JPG", "BMP"});
  for (QWidget* w : std::initializer_list<QWidget*>{lblDefFileName, lblAboutName, edtAboutFName, lblFolderName,
                                                    edtFolderFName, cmbFileType})
    names->addWidget(w);
  og->addLayout(names, 8, 0);
  auto* pictures = new QHBoxLayout;
  radPosterSml = new QRadioButton("Smaller", grpOptions);
  radPosterSml->setObjectName("radPosterSml");
  radPosterSml->setToolTip("Download the smaller poster");
  radPosterLrg = new QRadioButton("Larger", grpOptions);
  radPosterLrg->setObjectName("radPosterLrg");
  radPosterLrg->setToolTip("Download the larger poster");
  radCrop = new QRadioButton("Crop", grpOptions);
  radCrop->setObjectName("radCrop");
  radCrop->setToolTip("Crop the background poster to the About image's shape");
  radStretch = new QRadioButton("Stretch", grpOptions);
  radStretch->setObjectName("radStretch");
  radStretch->setToolTip("Stretch the background poster to the About image's shape");
  // All four radio buttons share one parent, which would make them a single exclusive set; the two
  // groups keep the size and crop choices apart.
  auto* sizeGroup = new QButtonGroup(grpOptions);
  sizeGroup->addButton(radPosterSml);
  sizeGroup->addButton(radPosterLrg);
  auto* cropGroup = new QButtonGroup(grpOptions);
  cropGroup->addButton(radCrop);
  cropGroup->addButton(radStretch);
  for (QWidget* w : std::initializer_list<QWidget*>{radPosterSml, radPosterLrg, radCrop, radStretch})
    pictures->addWidget(w);
  pictures->addStretch(1);
  og->addLayout(pictures, 8, 1);
  lblSampleMovieFilename = Label(grpOptions, "lblSampleMovieFilename", QString());
  lblSampleAboutFilename = Label(grpOptions, "lblSampleAboutFilename", QString());
  lblSampleDetailFilename = Label(grpOptions, "lblSampleDetailFilename", QString());
  og->addWidget(lblSampleMovieFilename, 9, 0);
  og->addWidget(lblSampleAboutFilename, 10, 0);
  og->addWidget(lblSampleDetailFilename, 11, 0);
  chkReplaceText = Check(grpOptions, "chkReplaceText", "Remove / Replace text");
  chkRemoveSpaces = Check(grpOptions, "chkRemoveSpaces", "Remove Additional Spaces");
  chkTitlecase = Check(grpOptions, "chkTitlecase", "Apply Titlecase");
  chkReplaceMovieExc = Check(grpOptions, "chkReplaceMovieExc", "Replace Exceptions");
  btnReplaceOptions = Button(grpOptions, "btnReplaceOptions", "Options", "Remove / Replace Exception Rules");
  auto* replace = new QHBoxLayout;
  replace->addWidget(chkReplaceText);
  replace->addWidget(btnReplaceOptions);
  replace->addStretch(1);
  auto* titlecase = new QHBoxLayout;
  titlecase->addWidget(chkTitlecase);
  titlecase->addWidget(chkReplaceMovieExc);
  titlecase->addStretch(1);
  og->addLayout(replace, 9, 1);
  og->addWidget(chkRemoveSpaces, 10, 1);
  og->addLayout(titlecase, 11, 1);
  l4->addWidget(grpOptions);

  // The movie list and its runs; the page's own buttons share the list's bottom row.
  batchPage = new TMovieBatchPage(app, *this, *detailPage, page);
  l4->addWidget(batchPage, 1);
  btnSaveAboutSettings = Button(page, "btnSaveAboutSettings", "S&ave Settings", "Save the settings of this page");
  // Both buttons sit in the batch page's bottom row, while their clicks are handled here.
  batchPage->AddFooterButton(btnSaveAboutSettings);
  btnCreateM8RDB = Button(page, "btnCreateM8RDB", "Create MEDE8ER database",
                          "Builds Mede8er.db from the .xml movie info files below a folder");
  batchPage->AddFooterButton(btnCreateM8RDB);

  connect(btnCreateM8RDB, &QPushButton::clicked, this, &TAboutImagesTab::onCreateMede8erDatabase);
  connect(btnSaveAboutSettings, &QPushButton::clicked, this, &TAboutImagesTab::onSaveSettings);
  connect(btnReplaceOptions, &QPushButton::clicked, this, &TAboutImagesTab::onReplaceOptions);

  // The options update the samples and each other.
  for (QCheckBox* c : {chkUseMovieName, chkSaveSummary, chkRenameSource, chkIncludeReleaseYear, chkSaveFolderImage,
                       chkCreateAboutImageFolders})
    connect(c, &QCheckBox::clicked, this, &TAboutImagesTab::UpdateSampleNames);
  // The loop above uses clicked, which setChecked never emits, so boxes changed in code do not
  // refresh the samples again. This connection uses toggled, so loaded settings also enable or
  // disable the quad options.
  connect(chkUseQuadBackground, &QCheckBox::toggled, this, [this](bool on) {
    chkUseFirstQuad->setEnabled(on);
    chkUsePosterForBackground->setEnabled(on);
  });
  connect(chkTitlecase, &QCheckBox::toggled, chkReplaceMovieExc, &QWidget::setEnabled);
  // Name and file type edits refresh the samples as they are typed or chosen.
  connect(edtAboutFName, &QLineEdit::textChanged, this, &TAboutImagesTab::UpdateSampleNames);
  connect(edtFolderFName, &QLineEdit::textChanged, this, &TAboutImagesTab::UpdateSampleNames);
  connect(cmbFileType, &QComboBox::currentIndexChanged, this, &TAboutImagesTab::UpdateSampleNames);
  // Setting either crop radio, by hand or in code, keeps CurrBGPosterCrop equal to radCrop.
  connect(radCrop, &QRadioButton::toggled, this, [this] { CurrBGPosterCrop = radCrop->isChecked(); });
  return page;
}

void TAboutImagesTab::LoadSettings() {
  // The template list loads first, then the options.
  templates->LoadSettings();
  LoadAboutOptions();
}

void TAboutImagesTab::LoadAboutOptions() {
  const AboutImageSettings s = app.settings.LoadAboutImage();
  // While set, UpdateSampleNames returns at once, so the signals each setter fires do not compute
  // samples from half-loaded options; one update runs at the end.
  updatingOptions_ = true;
  edtAboutFName->setText(s.DefAboutFName);
  edtFolderFName->setText(s.DefFolderFName);
  // A stored file type outside 0 to 2 is clamped to the nearest item.
  cmbFileType->setCurrentIndex(qBound(0, s.DefFileType, 2));
  chkUseMovieName->setChecked(s.UseMovieFileName);
  chkSaveSummary->setChecked(s.SaveSummary);
  chkSaveFolderImage->setChecked(s.SaveFolderImage);
  chkRenameSource->setChecked(s.RenameSource);
  chkCreateFolderEqualToMovieName->setChecked(s.CreateFolderEqualToMovieName);
  chkIncludeReleaseYear->setChecked(s.IncludeReleaseYear);
  chkGetFirstResult->setChecked(s.UseFirstResult);
  chkUseFirstPoster->setChecked(s.UseFirstPoster);
  chkCreateAboutImageFolders->setChecked(s.CreateAboutImageFolders);
  chkReplaceMovieExc->setChecked(s.ReplaceMovieExc);
  chkRemoveSpaces->setChecked(s.RemoveSpaces);
  chkReplaceText->setChecked(s.ReplaceText);
  chkTitlecase->setChecked(s.Titlecase);
  chkUseQuadBackground->setChecked(s.UseBGPosterImage);
  chkUseFirstQuad->setChecked(s.UseFirstBGPoster);
  chkUsePosterForBackground->setChecked(s.UsePosterForBGImage);
  // Enabled states are set directly because toggled does not fire when a box already holds the
  // loaded value.
  chkUseFirstQuad->setEnabled(s.UseBGPosterImage);
  chkUsePosterForBackground->setEnabled(s.UseBGPosterImage);
  chkReplaceMovieExc->setEnabled(s.Titlecase);
  (s.PosterDownloadSmaller ? radPosterSml : radPosterLrg)->setChecked(true);
  (s.CropAboutPoster ? radCrop : radStretch)->setChecked(true);
  // Set directly for the same reason: radCrop's toggled handler runs only on a change.
  CurrBGPosterCrop = s.CropAboutPoster;
  updatingOptions_ = false;
  UpdateSampleNames();
}

void TAboutImagesTab::onSaveSettings() {
  // The stored settings are loaded first, so fields this page does not show, such as the
  // forced-English language flag, keep their values.
  AboutImageSettings s = app.settings.LoadAboutImage();
  // The About name is cleaned of characters not allowed in file names; the folder name is saved as
  // typed.
  s.DefAboutFName = RemoveIllegalCharsAndTrim(edtAboutFName->text());
  s.DefFolderFName = edtFolderFName->text();
  s.DefFileType = cmbFileType->currentIndex();
  s.UseMovieFileName = chkUseMovieName->isChecked();
  s.SaveSummary = chkSaveSummary->isChecked();
  s.SaveFolderImage = chkSaveFolderImage->isChecked();
  s.RenameSource = chkRenameSource->isChecked();
  s.CreateFolderEqualToMovieName = chkCreateFolderEqualToMovieName->isChecked();
  s.IncludeReleaseYear = chkIncludeReleaseYear->isChecked();
  s.UseFirstResult = chkGetFirstResult->isChecked();
  s.UseFirstPoster = chkUseFirstPoster->isChecked();
  s.CreateAboutImageFolders = chkCreateAboutImageFolders->isChecked();
  s.ReplaceMovieExc = chkReplaceMovieExc->isChecked();
  s.RemoveSpaces = chkRemoveSpaces->isChecked();
  s.ReplaceText = chkReplaceText->isChecked();
  s.Titlecase = chkTitlecase->isChecked();
  s.UseBGPosterImage = chkUseQuadBackground->isChecked();
  s.UseFirstBGPoster = chkUseFirstQuad->isChecked();
  s.UsePosterForBGImage = chkUsePosterForBackground->isChecked();
  s.PosterDownloadSmaller = radPosterSml->isChecked();
  s.CropAboutPoster = radCrop->isChecked();
  s.AboutTemplate = templates->TemplateName();
  // On a failed save the error is shown and the template's movie settings are not reloaded.
  if (const Result r = app.settings.SaveAboutImage(s); !r) {
    app.prompts.Message(r.message(), QString(), MsgKind::Error);
    return;
  }
  // After saving, the template's .ait file is read again under its current name.
  templates->LoadMovieSettings(templates->TemplateName() + ".ait");
}

void TAboutImagesTab::onReplaceOptions() { ShowRuleListManager(app, elMovieReplacements, this); }

AboutOutputOptions TAboutImagesTab::CurrentOutputOptions() const {
  AboutOutputOptions o;
  o.useMovieName = chkUseMovieName->isChecked();
  o.saveSummary = chkSaveSummary->isChecked();
  o.saveFolderImage = chkSaveFolderImage->isChecked();
  o.renameSource = chkRenameSource->isChecked();
  o.createFolderEqualToMovieName = chkCreateFolderEqualToMovieName->isChecked();
  o.includeReleaseYear = chkIncludeReleaseYear->isChecked();
  o.createAboutImageFolders = chkCreateAboutImageFolders->isChecked();
  // Cleaned the same way as when saving, so runs and stored settings agree.
  o.aboutName = RemoveIllegalCharsAndTrim(edtAboutFName->text());
  o.folderName = edtFolderFName->text();
  o.fileType = cmbFileType->currentIndex();
  return o;
}

AboutDrawing TAboutImagesTab::CurrentDrawing() const {
  AboutDrawing d;
  d.tmpl = templates->Current();
  // CurrBGPosterCrop holds the crop choice, kept equal to radCrop and to the background picker's
  // last answer.
  d.cropQuad = CurrBGPosterCrop;
  d.useQuadBackground = chkUseQuadBackground->isChecked();
  return d;
}

MovieStatusContext TAboutImagesTab::StatusContext() const {
  // The detail folder, the cleaned About name and the folder name, in that order.
  return {app.home.movieDetail(), RemoveIllegalCharsAndTrim(edtAboutFName->text()), edtFolderFName->text()};
}

MovieWork TAboutImagesTab::CurrentWork() {
  MovieWork w;
  // The language flag is read from the stored settings, not from a widget, so a change takes
  // effect once saved.
  const bool english = app.settings.LoadAboutImage().IMDBLanguageForceEnglish;
  // Pages are fetched from the site chosen for the language flag, while poster page links use the
  // main site. The stop test reads CreateAboutImageRunning, so clearing that flag ends a retrieval
  // at its next stage.
  w.retrieval = {MakeRetrieveContext(app), MovieSiteInUse(app.services, english), app.services.MovieSite,
                 [this] { return app.flags.CreateAboutImageRunning; }};
  w.detailDir = app.home.movieDetail();
  w.options = CurrentOutputOptions();
  w.drawing = CurrentDrawing();
  // Runs call FindPictures for each movie with its path.
  w.findPictures = [this](MovieDetail& d, const QString& path) { FindPictures(d, path); };
  return w;
}

void TAboutImagesTab::FindPictures(MovieDetail& d, const QString& moviePath) {
  // Addresses the .nfo file names are taken without asking; failures leave the picture empty.
  const QString nfoPoster = ReadNfoImageUrl(moviePath, QStringLiteral("poster"));
  // A poster address from the .nfo file is downloaded directly; without one, the poster search
  // runs in automatic mode.
  if (!nfoPoster.isEmpty()) {
    d.Poster = DownloadFittedPicture(nfoPoster, app.web.timeoutMs);
    d.CurrPosterImage = !d.Poster.isNull();
  } else {
    SearchPosters(true, d);
  }
  // A cancelled run stops before the background is fetched.
  if (!app.flags.CreateAboutImageRunning) return;
  // During retrieval BackgroundUrl is filled only from the .nfo file's quad entry; without it, a
  // quad search runs only when the quad option is on.
  if (!d.BackgroundUrl.isEmpty()) {
    d.Background = DownloadFittedPicture(d.BackgroundUrl, app.web.timeoutMs);
    d.CurrBGPosterImage = !d.Background.isNull();
  } else if (chkUseQuadBackground->isChecked()) {
    SearchBackgrounds(true, d);
  }
  // Lets the window repaint and handle input between the steps of a run.
  QApplication::processEvents();
}

void TAboutImagesTab::UpdateSampleNames() {
  if (updatingOptions_) return;
  OutputBoxes b;
  // Each box's checked and enabled state is handed to movies::UpdateSampleNames, which may change
  // them along with the sample names; the answer is written back below.
  auto in = [](QCheckBox* c) { return OptionBox{c->isChecked(), c->isEnabled()}; };
  b.useMovieName = in(chkUseMovieName);
  b.saveSummary = in(chkSaveSummary);
  b.renameSource = in(chkRenameSource);
  b.createFolderEqualToMovieName = in(chkCreateFolderEqualToMovieName);
  b.includeReleaseYear = in(chkIncludeReleaseYear);
  b.createAboutImageFolders = in(chkCreateAboutImageFolders);
  const SampleNames s =
      movies::UpdateSampleNames(b, RemoveIllegalCharsAndTrim(edtAboutFName->text()), cmbFileType->currentIndex());
  auto out = [](QCheckBox* c, const OptionBox& box) {
    // Signals are blocked while writing back, so no signal of these boxes fires from here.
    const QSignalBlocker block(c);
    c->setChecked(box.checked);
    c->setEnabled(box.enabled);
  };
  out(chkUseMovieName, b.useMovieName);
  out(chkSaveSummary, b.saveSummary);
  out(chkRenameSource, b.renameSource);
  out(chkCreateFolderEqualToMovieName, b.createFolderEqualToMovieName);
  out(chkIncludeReleaseYear, b.includeReleaseYear);
  // The name labels and edits all follow the single nameEditsEnabled answer.
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblDefFileName, lblAboutName, lblFolderName, edtAboutFName, edtFolderFName})
    w->setEnabled(b.nameEditsEnabled);
  lblSampleMovieFilename->setText(s.movie);
  lblSampleAboutFilename->setText(s.about);
  lblSampleDetailFilename->setText(s.detail);
}

QString TAboutImagesTab::ChooseOutputFolder(bool* ok) {
  *ok = true;
  // ok stays true when the dialog is cancelled, with an empty folder returned; it turns false only
  // when the chosen folder does not exist.
  const QString last = app.settings.LoadGeneral().LastAboutImgDir;
  // The last folder is offered when it still exists, else the home root.
  const QString start = DirExists(last) ? last : app.home.root();
  const QString folder = app.prompts.ChooseFolder("Select the output folder", start);
  if (folder.isEmpty()) return {};
  // The choice is stored before the existence check; the next dialog starts there only if it
  // exists by then.
  GeneralSettings g = app.settings.LoadGeneral();
  g.LastAboutImgDir = folder;
  if (const Result r = app.settings.SaveGeneral(g, GeneralWriter::AboutImageFolder); !r)
    app.prompts.Message(r.message(), QString(), MsgKind::Error);
  if (!DirExists(folder)) {
    app.prompts.Message("The Output Directory does not exist");
    *ok = false;
    return {};
  }
  return folder;
}

void TAboutImagesTab::DisableMovieControls() {
  // The tab widget and each input child are disabled, labels left as they are; then the pages' own
  // extras, and processEvents shows the change before the run continues.
  PageControl4->setEnabled(false);
  for (QWidget* w : PageControl4->findChildren<QWidget*>())
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QPlainTextEdit*>(w))
      w->setEnabled(false);
  detailPage->DisableExtras();
  batchPage->DisableExtras();
  QApplication::processEvents();
}

void TAboutImagesTab::EnableMovieControls() {
  // green is whether the web connection is up; it feeds the pages' rules and the mirror folders
  // option.
  const bool green = app.web.Connected();
  // Everything of the two pages first; the exceptions below follow their rules.
  for (QWidget* w : PageControl4->findChildren<QWidget*>())
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLabel*>(w))
      w->setEnabled(true);
  // The quad options follow the quad background box, as they do when it is toggled.
  const bool quad = chkUseQuadBackground->isChecked();
  detailPage->ApplyEnabledRules(green, quad);
  chkUseFirstQuad->setEnabled(quad);
  chkUsePosterForBackground->setEnabled(quad);
  // The batch page's answer gives the count of local movies and whether the list is on disk; the
  // options below depend on it.
  const MovieListState list = batchPage->ApplyEnabledRules(green);
  UpdateSampleNames();

  // The options that need movies on disk or local data.
  chkCreateAboutImageFolders->setEnabled(list.local > 0 && green);
  for (QWidget* w : std::initializer_list<QWidget*>{chkReplaceText, chkRemoveSpaces, chkTitlecase, btnReplaceOptions})
    w->setEnabled(list.onDisk);
  chkReplaceMovieExc->setEnabled(list.onDisk && chkTitlecase->isChecked());
  // When the list is on disk, the mirror box is unchecked and the samples redone; when not, the
  // box is disabled, overriding the enabling above.
  if (list.onDisk) {
    // Mirrored output folders are for lists of movies that are not on this computer.
    chkCreateAboutImageFolders->setChecked(false);
    UpdateSampleNames();
  } else {
    chkCreateAboutImageFolders->setEnabled(false);
  }
  PageControl4->setEnabled(true);
  QApplication::processEvents();
}

void TAboutImagesTab::onPageChanging(int index) {
  // While the flags lock the pages, the switch is undone with the tab widget's signals blocked, so
  // the undo does not call this again; currentPage_ keeps the last page accepted.
  if (app.flags.LocksAboutPages() && index != currentPage_) {
    const QSignalBlocker block(PageControl4);
    PageControl4->setCurrentIndex(currentPage_);
    return;
  }
  currentPage_ = index;
  onPageChanged(index);
}

void TAboutImagesTab::onPageChanged(int index) {
  // While a run is active no focus or enabling changes are made. Page 0 is the settings and batch
  // page, page 1 the detail page.
  if (app.flags.CreateAboutImageRunning || app.flags.CreateBulkAboutImageRunning) return;
  if (index == 0) {
    batchPage->PageShown();
    EnableMovieControls();
    batchPage->FocusList();
  } else {
    EnableMovieControls();
    detailPage->FocusSearch();
  }
}

void TAboutImagesTab::ShowPage(int index) {
  // currentPage_ is set first so a later lock keeps this page, and signals are blocked so
  // onPageChanging and onPageChanged do not run; the caller does any enabling or focusing itself.
  if (PageControl4->currentIndex() == index) return;
  currentPage_ = index;
  const QSignalBlocker block(PageControl4);
  PageControl4->setCurrentIndex(index);
}

void TAboutImagesTab::SizeAboutPreview() { detailPage->SizeAboutPreview(templates->Current().BackGroundAspect); }

void TAboutImagesTab::ShowBatchPage() { ShowPage(0); }

void TAboutImagesTab::ShowDetailPage() { ShowPage(1); }

// Only the tab widget is enabled again; its children keep their states.
void TAboutImagesTab::UnlockPages() { PageControl4->setEnabled(true); }

void TAboutImagesTab::TabShown() {
  // The tab always opens on the settings and batch page.
  ShowPage(0);
  // The template may have been changed by hand or by another window since.
  if (templates->HasSelection())
    templates->LoadMovieSettings(templates->SelectedName() + ".ait");
  else
    templates->LoadMovieSettings(templates->TemplateName() + ".ait");
  batchPage->TabShown();
  EnableMovieControls();
}

void TAboutImagesTab::onCreateMede8erDatabase() {
  // The callback stores the folder browsed to as the last browse folder and reports a failed save.
  movies::Mede8erAction action{app.prompts, app.settings.LoadGeneral().LastBrowseDir, app.home.root(),
                               app.flags.FileBrowseRunning, [this](const QString& dir) {
                                 GeneralSettings g = app.settings.LoadGeneral();
                                 g.LastBrowseDir = dir;
                                 if (const Result r = app.settings.SaveGeneral(g, GeneralWriter::Browse); !r)
                                   app.prompts.Message(r.message(), QString(), MsgKind::Error);
                               }};
  // The tab is disabled and a wait cursor shown for the whole build, whose result is discarded;
  // both are undone afterwards.
  PageControl4->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  (void)movies::RunCreateMede8erDatabase(action);
  QApplication::restoreOverrideCursor();
  PageControl4->setEnabled(true);
}

MovieRunChoices TAboutImagesTab::Choices() const {
  MovieRunChoices c;
  c.firstResult = chkGetFirstResult->isChecked();
  c.firstPoster = chkUseFirstPoster->isChecked();
  c.includeReleaseYear = chkIncludeReleaseYear->isChecked();
  c.useQuadBackground = chkUseQuadBackground->isChecked();
  return c;
}

// Only the first-result and first-poster choices are restored; the year and quad choices are left
// as they are.
void TAboutImagesTab::RestoreChoices(const MovieRunChoices& c) {
  chkGetFirstResult->setChecked(c.firstResult);
  chkUseFirstPoster->setChecked(c.firstPoster);
}

CleanupOptions TAboutImagesTab::CleanupChoices() const {
  // The four clean-up boxes in order, then the movie replacement rules and the titlecase
  // exceptions.
  return {chkReplaceText->isChecked(),     chkRemoveSpaces->isChecked(), chkTitlecase->isChecked(),
          chkReplaceMovieExc->isChecked(), app.rules.MovieRep.items(),   app.rules.TCExc.items()};
}

void TAboutImagesTab::LoadSelectedTemplate() { templates->LoadMovieSettings(templates->SelectedName() + ".ait"); }

void TAboutImagesTab::SearchPosters(bool autoMode, MovieDetail& d) {
  // Until the constructor sets the picker functions, these calls do nothing.
  if (searchPosters) searchPosters(autoMode, d);
}

void TAboutImagesTab::SearchBackgrounds(bool autoMode, MovieDetail& d) {
  if (searchBackgrounds) searchBackgrounds(autoMode, d);
}
