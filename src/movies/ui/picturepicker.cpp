/*
 * Runs a modal dialog that searches for pictures of one movie, shows each one as a clickable panel
 * in a scrolling grid, and lets the user mark one. btnSearchClick drives a search. It puts the
 * controls into a busy state, builds a PickerSearch, runs Scrape inside RunBusy, then restores the
 * controls. The same button cancels a running search through searching_ and downloader_. Closing
 * during a search only sets closeWhenIdle_, and RunBusy closes the dialog once the outermost work
 * returns.
 */
#include "movies/ui/picturepicker.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

using namespace movies;

// Stores the downloader's address, so the downloader must outlive the returned search. The cancel
// predicate, unattended and useFirst are left for the caller to set.
PickerSearch MakePickerSearch(AppState& app, web::Downloader& downloader, const QString& title, const QString& imdbId,
                              const DownloadSettings& download) {
  PickerSearch search;
  search.retrieve = MakeRetrieveContext(app);
  search.downloader = &downloader;
  search.download = download;
  search.title = title;
  search.imdbId = imdbId;
  return search;
}

TPicturePicker::TPicturePicker(AppState& app, ThumbnailLayout layout, QWidget* parent)
    : QDialog(parent), app_(app), layout_(std::move(layout)) {
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setFixedWidth(layout_.scrollWidth);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ScrollBox1->setFocusPolicy(Qt::StrongFocus);
  grid_ = new QWidget;
  grid_->setObjectName("ScrollBox1Grid");
  // Narrower than the scroll area by the scrollbar and 4 pixels, so panels never need horizontal
  // scrolling. The height starts at 0 and grows with each added picture.
  grid_->resize(layout_.scrollWidth - ScrollBox1->verticalScrollBar()->sizeHint().width() - 4, 0);
  ScrollBox1->setWidget(grid_);
  // Routes wheel events through eventFilter, which replaces the default scroll amount.
  ScrollBox1->viewport()->installEventFilter(this);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setFixedWidth(layout_.scrollWidth);
  ProgressBar1->setTextVisible(false);
  // A range of 0..1 shows an empty bar, whereas 0..0 would show Qt's busy indicator.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);

  lblImages = new QLabel(QString::fromLatin1(kZeroImages), this);
  lblImages->setObjectName("lblImages");

  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip("Cancel & Close");
  btnSelect = new QPushButton(this);
  btnSelect->setObjectName("btnSelect");
  // Stays off until SelectThumbnail marks a picture.
  btnSelect->setEnabled(false);
  btnSearch = new QPushButton(this);
  btnSearch->setObjectName("btnSearch");
  // With auto-default off, Enter does not trigger whichever button has focus.
  btnSearch->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  btnSelect->setAutoDefault(false);

  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(false); });
  setFixedWidth(layout_.scrollWidth + 22);
}

// Clearing searching_ makes the cancel predicate of a scrape still running report true.
TPicturePicker::~TPicturePicker() {
  searching_ = false;
  downloader_.CancelAll();
}

QWidget* TPicturePicker::ButtonRow(QWidget* parent, const QList<QPushButton*>& buttons) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 16 - 11, 0);  // the dialog's own margin makes up the rest
  h->setSpacing(8);
  h->addStretch(1);
  // Added in reverse order after the stretch, so the first button in the list ends up rightmost.
  for (qsizetype i = buttons.size() - 1; i >= 0; --i) h->addWidget(buttons[i]);
  return row;
}

// qMax keeps the range non-empty. For example, SetProgress(5, 0) gives a range of 0..1 with the
// value clamped to 1.
void TPicturePicker::SetProgress(int position, int maximum) {
  ProgressBar1->setRange(0, qMax(1, maximum));
  ProgressBar1->setValue(qBound(0, position, qMax(1, maximum)));
}

void TPicturePicker::SetStatus(const QString& text) {
  lblImages->setText(text);
  // Repaints the label while a scrape runs synchronously on this thread.
  QApplication::processEvents();
}

void TPicturePicker::AddPicture(const QImage& picture) {
  // Null pictures get no panel, so panel indices stay dense.
  if (picture.isNull()) return;
  const int i = int(Panels.size());
  auto* panel = new QFrame(grid_);
  panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  panel->setPalette(pal);
  panel->setFrameShape(QFrame::Box);
  // With 3 columns, picture index 4 lands in column 1, row 1: x is step.width() + 8 and y is
  // step.height() + 8.
  panel->setGeometry((i % layout_.columns) * layout_.step.width() + 8,
                     (i / layout_.columns) * layout_.step.height() + 8, layout_.panel.width(), layout_.panel.height());

  auto* image = new QLabel(panel);
  image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
  image->setGeometry(QRect(QPoint(8, 8), layout_.picture));
  image->setAlignment(Qt::AlignCenter);
  image->setPixmap(QPixmap::fromImage(picture.scaled(layout_.picture, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  image->setToolTip(layout_.pictureHint);
  image->setCursor(Qt::PointingHandCursor);
  image->installEventFilter(this);

  auto* caption = new QLabel(QStringLiteral("Dimensions: ") + PictureSizeText(picture), panel);
  caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
  caption->setGeometry(8, layout_.captionTop, layout_.picture.width(), caption->sizeHint().height());
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  Panels << panel;
  Images << picture;
  Labels << caption;
  // Rounds up: 4 panels in 3 columns give 2 rows and a grid height of 2 * step.height() + 8.
  const int rows = (int(Panels.size()) + layout_.columns - 1) / layout_.columns;
  grid_->resize(grid_->width(), rows * layout_.step.height() + 8);
  panel->show();
  QScrollBar* bar = ScrollBox1->verticalScrollBar();
  bar->setValue(layout_.scrollToBottom ? bar->maximum() : 0);
  QApplication::processEvents();
}

void TPicturePicker::ClearThumbnails() {
  qDeleteAll(Panels);
  Panels.clear();
  Images.clear();
  Labels.clear();
  // Deleting the panels invalidates the old selection index.
  selected_ = -1;
  grid_->resize(grid_->width(), 0);
}

void TPicturePicker::SelectThumbnail(int index) {
  // Out-of-range indices leave both the selection and the Select button unchanged.
  if (index < 0 || index >= Panels.size()) return;
  selected_ = index;
  for (int i = 0; i < Panels.size(); ++i) {
    QPalette pal = Panels[i]->palette();
    pal.setColor(QPalette::Window, i == index ? QColor(kSelectedPanel) : QColor(Qt::white));
    Panels[i]->setPalette(pal);
  }
  btnSelect->setEnabled(true);
  ThumbnailSelected();
}

bool TPicturePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
    // Each wheel step moves by the system's wheel lines times ten pixels.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0) {
      QScrollBar* bar = ScrollBox1->verticalScrollBar();
      const int step = QApplication::wheelScrollLines() * 10;
      bar->setValue(bar->value() + (delta > 0 ? -step : step));
    }
    // Consumed even when the vertical delta is 0, so the viewport never applies its own wheel
    // scrolling.
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < Panels.size(); ++i) {
      // Only the image labels have this filter, and each label's parent is its panel, so the
      // parent identifies the picture.
      if (watched->parent() != Panels[i]) continue;
      SelectThumbnail(i);
      // A double click selects first, then reports the same index.
      if (event->type() == QEvent::MouseButtonDblClick) ThumbnailDoubleClicked(i);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TPicturePicker::ReportError(const QString& message, bool unattended) {
  if (unattended)
    app_.batchLog.WriteError(message);
  else
    app_.prompts.Message(message, {}, MsgKind::Error);
}

void TPicturePicker::SetCancelToClose() {
  btnCancel->setText("Close");
  btnCancel->setToolTip("Close");
}

void TPicturePicker::reject() {
  // Closing mid-search is deferred to RunBusy so Scrape can unwind first.
  if (busy_ > 0) {
    StopAndClose();
    return;
  }
  QDialog::reject();
}

void TPicturePicker::StopAndClose() {
  searching_ = false;
  closeWhenIdle_ = true;
  downloader_.CancelAll();
  if (busy_ == 0) QDialog::reject();
}

void TPicturePicker::RunBusy(const std::function<void()>& work) {
  ++busy_;
  work();
  // A nested RunBusy only closes the dialog when the outermost call finishes.
  if (--busy_ == 0 && closeWhenIdle_) QDialog::reject();
}

void TPicturePicker::btnSearchClick(bool byTimer) {
  // A running search: this click stops it and its download at once, whatever the lamp shows.
  if (btnSearch->text() != SearchCaption()) {
    // Stays disabled until the running search returns and the code after RunBusy re-enables it.
    btnSearch->setEnabled(false);
    btnSearch->setText("Cancelling Search");
    btnSearch->setToolTip("Cancelling Search");
    searching_ = false;
    downloader_.CancelAll();
    return;
  }
  if (!app_.web.Connected()) {
    // Errors go to the batch log only for timer-started searches while the dialog is hidden.
    // ImgSearchComplete is still set so anything waiting sees the search as finished.
    ReportError(QString::fromLatin1(kNoConnectionText), byTimer && !isVisible());
    ImgSearchComplete = true;
    return;
  }

  GettingImages = false;
  searching_ = true;
  ImgSearchComplete = false;
  btnSearch->setText("Cancel Search");
  btnSearch->setToolTip("Cancel Search");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SetProgress(0, 1);
  btnCancel->setEnabled(false);
  btnSelect->setEnabled(false);
  SetSearchControlsEnabled(false);
  lblImages->setText(QString::fromLatin1(kZeroImages));
  btnCancel->setText("Cancel");
  btnCancel->setToolTip("Cancel & Close");
  ClearThumbnails();

  PickerSearch search = MakePickerSearch(app_, downloader_, Title, IMDBID, DownloadSettingsOf());
  // Polled during the scrape. The cancel click, StopAndClose and the destructor clear searching_.
  search.retrieve.cancelled = [this] { return !searching_ || app_.ShuttingDown; };
  search.unattended = byTimer;
  search.useFirst = UseFirst;
  GettingImages = true;
  // Capturing by reference is fine because Scrape runs synchronously inside RunBusy.
  RunBusy([&] { Scrape(search); });
  GettingImages = false;
  searching_ = false;

  const QString status = lblImages->text();
  // The result caption reports success unless the status still reads as zero images or no images
  // found.
  setWindowTitle(ResultCaption(status != QLatin1String(kZeroImages) && status != QLatin1String(kNoImagesFound)));
  btnSearch->setText(SearchCaption());
  btnSearch->setToolTip(SearchHint());
  btnSearch->setEnabled(true);
  btnCancel->setEnabled(true);
  SetSearchControlsEnabled(true);
  SetProgress(0, 1);
  QApplication::restoreOverrideCursor();
  if (isVisible() && focusAfterSearch_) focusAfterSearch_->setFocus();
  ImgSearchComplete = true;
}

int TPicturePicker::ExecAndSearch() {
  // The 100 ms delay lets exec() show the dialog and enter its loop before the unattended search
  // starts.
  QTimer::singleShot(100, this, [this] { btnSearchClick(true); });
  return exec();
}
