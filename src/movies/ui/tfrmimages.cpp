/*
 * The poster picker: it fills TPicturePicker's shared buttons and grid with poster sizes, adds
 * loading from a file or an address, and records each poster the user hands over in chosen_ while
 * also passing it to onChosen. A search goes through Scrape, which calls ScrapePosters with
 * IMDBImgURL, Smaller and this window as the movies::PickerView; the results come back through the
 * view's methods. ChoosePoster is the entry point: when both autoSearch and useFirst are set it
 * fetches the first poster with no window at all, and otherwise it runs the window modally and
 * returns the last poster chosen.
 */
#include "movies/ui/tfrmimages.h"

#include <QApplication>
#include <QVBoxLayout>

#include "core/textrules.h"

using namespace movies;

namespace {

// Four columns of 160x260 panels. A step of 168x268 leaves an 8-pixel gap, which matches the
// picture's 8-pixel inset. Four steps come to 4*168 = 672, which fits in the 700-wide scroll box.
// scrollToBottom keeps each newly added poster in view.
ThumbnailLayout PosterLayout() {
  ThumbnailLayout l;
  l.panel = QSize(160, 260);
  l.picture = QSize(144, 230);
  l.captionTop = 242;
  l.columns = 4;
  l.step = QSize(168, 268);
  l.scrollWidth = 700;
  l.pictureHint = QStringLiteral("Double-click Image to use as Poster");
  l.scrollToBottom = true;
  return l;
}

// This caption also serves as a state flag: LoadPosterFromURL compares the button's text with it
// to tell whether a download is already running.
const char* kUrlCaption = "Load Poster from URL";
const char* kUrlHint = "Load a poster from the internet by specifying a URL to the image";

}  // namespace

TfrmImages::TfrmImages(AppState& app, const PosterPickRequest& request, QWidget* parent)
    : TPicturePicker(app, PosterLayout(), parent) {
  setObjectName("TfrmImages");
  Title = request.title;
  IMDBID = request.imdbId;
  IMDBImgURL = request.imdbImageUrl;
  IMDBPosterPageURL = request.posterPageUrl;
  Smaller = request.smaller;

  btnSelect->setText("Use Selected Poster");
  btnSearch->setText(SearchCaption());
  btnSearch->setToolTip(SearchHint());
  btnLoad = new QPushButton("Load Poster from file", this);
  btnLoad->setObjectName("btnLoad");
  btnURL = new QPushButton(kUrlCaption, this);
  btnURL->setObjectName("btnURL");
  btnURL->setToolTip(kUrlHint);
  // Without this, a focused extra button could become the dialog's default, and Enter would
  // trigger it.
  for (QPushButton* b : {btnLoad, btnURL}) b->setAutoDefault(false);
  focusAfterSearch_ = btnURL;

  auto* v = new QVBoxLayout(this);
  v->addWidget(ScrollBox1, 1);
  v->addWidget(ProgressBar1);
  auto* status = new QHBoxLayout;
  status->addWidget(lblImages);
  status->addStretch(1);
  v->addLayout(status);
  // The first button goes rightmost, so Cancel sits at the right edge and the URL button at the
  // far left.
  v->addWidget(ButtonRow(this, {btnCancel, btnSelect, btnSearch, btnLoad, btnURL}));
  resize(width(), 620);

  setWindowTitle(QStringLiteral("Searching for Posters - ") + Title);

  connect(btnSelect, &QPushButton::clicked, this, &TfrmImages::btnSelectClick);
  connect(btnLoad, &QPushButton::clicked, this, &TfrmImages::btnLoadClick);
  connect(btnURL, &QPushButton::clicked, this, &TfrmImages::LoadPosterFromURL);
}

QString TfrmImages::ResultCaption(bool found) const {
  return (found ? QStringLiteral("Select Poster - ") : QStringLiteral("Posters - ")) + Title;
}

DownloadSettings TfrmImages::DownloadSettingsOf() const { return PosterDownload(app_.web.timeoutMs); }

void TfrmImages::Scrape(const PickerSearch& search) { ScrapePosters(search, IMDBImgURL, Smaller, *this); }

// The posters already loaded stay scrollable while more arrive.
void TfrmImages::SetSearchControlsEnabled(bool enabled) {
  btnLoad->setEnabled(enabled);
  btnURL->setEnabled(enabled);
}

// This can be called many times while the window is open. Each call overwrites chosen_, so
// Chosen() holds the last poster handed over, and onChosen sees every one of them.
void TfrmImages::UsePoster(const QImage& poster) {
  chosen_ = poster;
  if (onChosen) onChosen(poster);
}

void TfrmImages::TakeFirst() {
  UsePoster(Images.first());
  StopAndClose();
}

void TfrmImages::NoFirstResult() { StopAndClose(); }

// The window stays open after a double-click, so the user can pick again; the last pick wins.
void TfrmImages::ThumbnailDoubleClicked(int index) {
  UsePoster(Images[index]);
  SetCancelToClose();
}

// When no thumbnail is selected, the click does nothing.
void TfrmImages::btnSelectClick() {
  if (SelectedIndex() < 0) return;
  UsePoster(Images[SelectedIndex()]);
  SetCancelToClose();
}

// A picture from a file or an address goes through FitPoster first. The count label is refreshed
// here because these additions do not come from a search.
void TfrmImages::AddLoadedPoster(const QImage& picture) {
  AddPicture(FitPoster(picture));
  lblImages->setText(ImageCountText(PictureCount()));
}

// A cancelled file dialog returns an empty path, and then nothing is added.
void TfrmImages::btnLoadClick() {
  FileDialogOptions o;
  o.filter = QString::fromLatin1(kPictureFilter);
  const QString path = app_.prompts.OpenFile(o);
  if (path.isEmpty()) return;
  const ResultOr<QImage> picture = LoadPictureFile(path);
  if (!picture) {
    app_.prompts.Message(picture.message(), {}, MsgKind::Error);
    return;
  }
  AddLoadedPoster(*picture);
}

// The URL button toggles. A click while a download runs cancels it and disables the button. The
// first call, still waiting inside RunBusy, then returns and restores the caption.
void TfrmImages::LoadPosterFromURL() {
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
  // btnURL stays enabled so it can cancel the download. Everything else is disabled so that no
  // search, selection or close can start in the meantime.
  for (QWidget* w : std::initializer_list<QWidget*>{ScrollBox1, btnCancel, btnSelect, btnSearch, btnLoad})
    w->setEnabled(false);

  PictureDownload d;
  // The lambda captures d and answer by reference, so d is filled in only once RunBusy returns.
  RunBusy([&] { d = DownloadPicture(downloader_, txt::Trim(*answer), DownloadSettingsOf()); });
  QApplication::restoreOverrideCursor();
  // When a download fails with an empty message, nothing is shown.
  if (d.outcome == PictureDownload::Ok)
    AddLoadedPoster(d.image);
  else if (const QString message = ImageDownloadMessage(d); !message.isEmpty())
    app_.prompts.Message(message, {}, MsgKind::Error);

  for (QWidget* w : std::initializer_list<QWidget*>{ScrollBox1, btnCancel, btnSearch, btnLoad}) w->setEnabled(true);
  // Select is re-enabled only when a thumbnail is still selected.
  btnSelect->setEnabled(SelectedIndex() >= 0);
  btnURL->setEnabled(true);
  btnURL->setText(kUrlCaption);
  btnURL->setToolTip(kUrlHint);
  lblImages->setText(ImageCountText(PictureCount()));
  ScrollBox1->setFocus();
}

// In the window path the user may hand over several posters. For example, a double-click on poster
// A and then on poster B calls onChosen twice and returns B. When no poster was handed over, the
// result is nullopt.
std::optional<QImage> ChoosePoster(AppState& app, const PosterPickRequest& request, QWidget* parent,
                                   const std::function<void(const QImage&)>& onChosen) {
  if (request.autoSearch && request.useFirst) {
    // Unattended: nothing to show, so no window is made.
    web::Downloader downloader;
    const QImage first =
        FirstPoster(MakePickerSearch(app, downloader, request.title, request.imdbId, PosterDownload(app.web.timeoutMs)),
                    request.imdbImageUrl, request.smaller, app.web.Connected());
    if (first.isNull()) return std::nullopt;
    if (onChosen) onChosen(first);
    return first;
  }
  TfrmImages form(app, request, parent);
  form.onChosen = onChosen;
  if (request.autoSearch)
    form.ExecAndSearch();
  else
    form.exec();
  if (form.Chosen().isNull()) return std::nullopt;
  return form.Chosen();
}
