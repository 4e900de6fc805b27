/*
 * The background picker built on TPicturePicker. Its thumbnails come from ScrapeBackgrounds, a
 * file, an address or the movie's own poster. A Crop/Stretch choice decides how the chosen picture
 * will fill a canvas whose size comes from the template aspect. A double-click does not choose a
 * picture: it writes a preview at the canvas size to a temporary folder and opens it in an
 * external viewer. ChooseBackground returns a BackgroundPick whose crop is always set, either from
 * the request in the unattended path or from the window's radio buttons at closing.
 */
#include "movies/ui/tfrmquads.h"

#include <QApplication>
#include <QVBoxLayout>

#include "core/fileops.h"
#include "core/textrules.h"
#include "imaging/imagehelpers.h"

using namespace movies;

namespace {

// Two columns of 320x254 panels with a 328x260 step. Two steps come to 2*328 = 656, which fits in
// the 684-wide scroll box. New pictures are not scrolled into view.
ThumbnailLayout BackgroundLayout() {
  ThumbnailLayout l;
  l.panel = QSize(320, 254);
  l.picture = QSize(304, 224);
  l.captionTop = 236;
  l.columns = 2;
  l.step = QSize(328, 260);
  l.scrollWidth = 684;
  l.pictureHint = QStringLiteral("Double-click Image to view it's final size and quality");
  l.scrollToBottom = false;
  return l;
}

const char* kUrlCaption = "Load Background from URL";
const char* kUrlHint = "Load a background from the internet by specifying a URL to the image";

}  // namespace

TfrmQuads::TfrmQuads(AppState& app, const BackgroundPickRequest& request, QWidget* parent)
    : TPicturePicker(app, BackgroundLayout(), parent),
      poster_(request.poster),
      currPosterImage_(request.currPosterImage),
      usePosterForBackground_(request.usePosterForBackground) {
  setObjectName("TfrmQuads");
  Title = request.title;
  IMDBID = request.imdbId;
  // The canvas size feeds both the lblCurrent text and every preview made by PreviewOf.
  const QSize canvas = BackgroundCanvas(request.aspect);
  BGWidth = canvas.width();
  BGHeight = canvas.height();

  btnSelect->setText("Use Selected Background");
  btnSearch->setText(SearchCaption());
  btnSearch->setToolTip(SearchHint());
  btnLoadPoster = new QPushButton("Load Poster Image", this);
  btnLoadPoster->setObjectName("btnLoadPoster");
  btnLoad = new QPushButton("Load Background from file", this);
  btnLoad->setObjectName("btnLoad");
  btnURL = new QPushButton(kUrlCaption, this);
  btnURL->setObjectName("btnURL");
  btnURL->setToolTip(kUrlHint);
  for (QPushButton* b : {btnLoadPoster, btnLoad, btnURL}) b->setAutoDefault(false);
  focusAfterSearch_ = btnURL;

  lblCurrent = new QLabel(QStringLiteral("Current Background: %1x%2").arg(BGWidth).arg(BGHeight), this);
  lblCurrent->setObjectName("lblCurrent");
  rgCropStretch = new QGroupBox(this);
  rgCropStretch->setObjectName("rgCropStretch");
  radCrop = new QRadioButton("Crop", rgCropStretch);
  radCrop->setObjectName("radCrop");
  radStretch = new QRadioButton("Stretch", rgCropStretch);
  radStretch->setObjectName("radStretch");
  auto* crop = new QHBoxLayout(rgCropStretch);
  crop->setContentsMargins(8, 2, 8, 2);
  crop->addWidget(radCrop);
  crop->addWidget(radStretch);
  (request.crop ? radCrop : radStretch)->setChecked(true);
  rgCropStretch->setEnabled(false);  // until a thumbnail is selected

  auto* v = new QVBoxLayout(this);
  v->addWidget(ScrollBox1, 1);
  v->addWidget(ProgressBar1);
  auto* status = new QHBoxLayout;
  status->addWidget(lblImages);
  status->addStretch(1);
  status->addWidget(lblCurrent);
  status->addWidget(rgCropStretch);
  v->addLayout(status);
  // Two button rows: the loaders on top, and Cancel, Select and Search below.
  v->addWidget(ButtonRow(this, {btnLoadPoster, btnLoad, btnURL}));
  v->addWidget(ButtonRow(this, {btnCancel, btnSelect, btnSearch}));
  resize(width(), 640);

  setWindowTitle(QStringLiteral("Searching for Backgrounds - ") + Title);
  btnLoadPoster->setEnabled(PosterUsable());

  connect(btnSelect, &QPushButton::clicked, this, &TfrmQuads::btnSelectClick);
  connect(btnLoad, &QPushButton::clicked, this, &TfrmQuads::btnLoadClick);
  connect(btnLoadPoster, &QPushButton::clicked, this, &TfrmQuads::btnLoadPosterClick);
  connect(btnURL, &QPushButton::clicked, this, &TfrmQuads::LoadBackgroundFromURL);
}

// Both conditions are needed: the request must say a current poster exists, and the poster image
// must actually contain a picture.
bool TfrmQuads::PosterUsable() const { return currPosterImage_ && ImageContainsPic(poster_); }

QString TfrmQuads::ResultCaption(bool found) const {
  return (found ? QStringLiteral("Select Background - ") : QStringLiteral("Backgrounds - ")) + Title;
}

void TfrmQuads::Scrape(const PickerSearch& search) { ScrapeBackgrounds(search, *this); }

// Unlike the poster window, this also disables the scroll box during a search. Crop/Stretch comes
// back only when a thumbnail is selected, and Load Poster only when the poster is usable.
void TfrmQuads::SetSearchControlsEnabled(bool enabled) {
  btnLoad->setEnabled(enabled);
  btnURL->setEnabled(enabled);
  ScrollBox1->setEnabled(enabled);
  btnLoadPoster->setEnabled(enabled && PosterUsable());
  rgCropStretch->setEnabled(enabled && SelectedIndex() >= 0);
}

void TfrmQuads::TakeFirst() {
  chosen_ = Images.first();
  StopAndClose();
}

// With no search result, the movie's poster becomes the background, but only if the request
// allowed that and the poster is usable. Otherwise chosen_ is left as it was.
void TfrmQuads::NoFirstResult() {
  if (usePosterForBackground_ && PosterUsable()) chosen_ = poster_;
  StopAndClose();
}

void TfrmQuads::btnSelectClick() {
  if (SelectedIndex() < 0) return;
  chosen_ = Images[SelectedIndex()];
  SetCancelToClose();
}

// An index outside Images gives a null image. The current radio choice decides crop or stretch, so
// a preview always reflects the setting at the moment of the double-click.
QImage TfrmQuads::PreviewOf(int index) const {
  if (index < 0 || index >= Images.size()) return {};
  return BackgroundPreview(Images[index], QSize(BGWidth, BGHeight), radCrop->isChecked());
}

// Every failure path ends in the same message box: a null preview, a folder that could not be
// created, an empty saved path, or a viewer that failed to open.
void TfrmQuads::ThumbnailDoubleClicked(int index) {
  const QImage preview = PreviewOf(index);
  const QString folder = app_.home.coversTemp();
  QString path;
  if (!preview.isNull() && ForceDirectories(folder)) path = SaveViewerCopy(preview, folder);
  if (path.isEmpty() || !OpenExternal(app_.web, path))
    app_.prompts.Message(QStringLiteral("Error occured while trying to view Background Image!"), {}, MsgKind::Error);
}

void TfrmQuads::btnLoadClick() {
  FileDialogOptions o;
  o.filter = QString::fromLatin1(kPictureFilter);
  const QString path = app_.prompts.OpenFile(o);
  if (path.isEmpty()) return;
  const ResultOr<QImage> picture = LoadPictureFile(path);
  if (!picture) {
    app_.prompts.Message(picture.message(), {}, MsgKind::Error);
    return;
  }
  AddPicture(*picture);  // full size; the count label stays as it is
}

// Each click adds another copy of the poster. The scroll box is enabled and focused so that the
// new thumbnail can be selected at once.
void TfrmQuads::btnLoadPosterClick() {
  if (!PosterUsable()) return;
  AddPicture(poster_);
  ScrollBox1->setEnabled(true);
  ScrollBox1->setFocus();
}

// Like the poster window's address loading; the picture is added at full size.
void TfrmQuads::LoadBackgroundFromURL() {
  if (btnURL->text() != QLatin1String(kUrlCaption)) {
    btnURL->setEnabled(false);
    btnURL->setText("Cancelling download");
    btnURL->setToolTip("Cancelling download");
    downloader_.CancelAll();
    return;
  }
  if (!app_.web.Connected()) {
    app_.prompts.Message(QString::fromLatin1(kNoConnectionText), {}, MsgKind::Warning);
    return;
  }
  const std::optional<QString> answer = app_.prompts.Input(QStringLiteral("Enter URL for image"),
                                                           QStringLiteral("Image URL:"), QStringLiteral("http://"));
  if (!answer) return;
  if (const QString problem = CheckPictureAddress(*answer); !problem.isEmpty()) {
    app_.prompts.Message(problem, {}, MsgKind::Warning);
    return;
  }
  btnURL->setText("Cancel download");
  btnURL->setToolTip("Cancel download");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // btnLoadPoster is also locked here, on top of what the poster window disables.
  const QList<QWidget*> others{ScrollBox1, btnCancel, btnSelect, btnSearch, btnLoad, btnLoadPoster};
  for (QWidget* w : others) w->setEnabled(false);

  PictureDownload d;
  RunBusy([&] { d = DownloadPicture(downloader_, txt::Trim(*answer), DownloadSettingsOf()); });
  QApplication::restoreOverrideCursor();
  if (d.outcome == PictureDownload::Ok)
    AddPicture(d.image);
  else if (const QString message = ImageDownloadMessage(d); !message.isEmpty())
    app_.prompts.Message(message, {}, MsgKind::Error);

  // Unlike the poster window, the count label is not refreshed after an address load.
  for (QWidget* w : QList<QWidget*>{ScrollBox1, btnCancel, btnSearch, btnLoad}) w->setEnabled(true);
  btnSelect->setEnabled(SelectedIndex() >= 0);
  btnLoadPoster->setEnabled(PosterUsable());
  btnURL->setEnabled(true);
  btnURL->setText(kUrlCaption);
  btnURL->setToolTip(kUrlHint);
  ScrollBox1->setFocus();
}

// In the unattended path, the poster is offered to FirstBackground as a fallback only when the
// same conditions as PosterUsable hold and usePosterForBackground is also set; otherwise it gets a
// null image. crop then simply echoes the request. In the window path, crop is read even when
// nothing was chosen.
BackgroundPick ChooseBackground(AppState& app, const BackgroundPickRequest& request, QWidget* parent) {
  if (request.autoSearch && request.useFirst) {
    // Unattended: nothing to show, so no window is made.
    web::Downloader downloader;
    const bool posterUsable =
        request.usePosterForBackground && request.currPosterImage && ImageContainsPic(request.poster);
    const QImage first =
        FirstBackground(MakePickerSearch(app, downloader, request.title, request.imdbId, BackgroundDownload()),
                        posterUsable ? request.poster : QImage(), app.web.Connected());
    BackgroundPick pick;
    pick.crop = request.crop;
    if (!first.isNull()) pick.background = first;
    return pick;
  }
  TfrmQuads form(app, request, parent);
  if (request.autoSearch)
    form.ExecAndSearch();
  else
    form.exec();
  BackgroundPick pick;
  pick.crop = form.CropChosen();
  if (!form.Chosen().isNull()) pick.background = form.Chosen();
  return pick;
}
