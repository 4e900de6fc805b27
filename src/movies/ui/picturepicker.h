#pragma once
// What the poster and the background windows share: the grid of thumbnails
// in a scroll box, selection, the progress bar and count label, the search
// button that doubles as its cancel button, and the unattended run that takes
// the first result.

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include "app/appstate.h"
#include "movies/posters.h"
#include "web/downloader.h"

// The sizes of one window's thumbnails and grid.
struct ThumbnailLayout {
  QSize panel;
  QSize picture;  // at (8, 8) in the panel
  int captionTop = 0;
  int columns = 1;
  QSize step;  // from one panel's corner to the next one's
  int scrollWidth = 0;
  QString pictureHint;
  bool scrollToBottom = false;  // after adding
};

// A search of the program's sites for a movie, with failures going to the program's
// batch log or message boxes; downloads run on downloader.
movies::PickerSearch MakePickerSearch(AppState& app, web::Downloader& downloader, const QString& title,
                                      const QString& imdbId, const movies::DownloadSettings& download);

// The sky blue of the selected thumbnail's panel.
inline constexpr QRgb kSelectedPanel = qRgb(0xA6, 0xCA, 0xF0);

class TPicturePicker : public QDialog, public movies::PickerView {
  Q_OBJECT
 public:
  TPicturePicker(AppState& app, ThumbnailLayout layout, QWidget* parent);
  ~TPicturePicker() override;

  // Opens modally and starts the search 100 ms later.
  int ExecAndSearch();

  // movies::PickerView
  bool Searching() const override { return searching_; }
  void SetProgress(int position, int maximum) override;
  void SetStatus(const QString& text) override;
  void AddPicture(const QImage& picture) override;
  int PictureCount() const override { return int(Images.size()); }

  // Closing while a search or download runs stops it first; the window closes when it has ended.
  void reject() override;

 protected:
  QString Title;
  QString IMDBID;
  bool UseFirst = false;
  bool GettingImages = false;
  bool ImgSearchComplete = false;
  QList<QFrame*> Panels;
  QList<QImage> Images;
  QList<QLabel*> Labels;
  int SelectedIndex() const { return selected_; }

  QScrollArea* ScrollBox1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* lblImages = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnSelect = nullptr;
  QPushButton* btnSearch = nullptr;

  // The search button or the timer: starts a search, or cancels the running one.
  void btnSearchClick(bool byTimer = false);
  void SelectThumbnail(int index);

  // The window's own texts and parts.
  virtual QString SearchCaption() const = 0;  // "Search for Posters"
  virtual QString SearchHint() const = 0;
  virtual QString ResultCaption(bool found) const = 0;  // "Select Poster - title" / "Posters - title"
  virtual void Scrape(const movies::PickerSearch& search) = 0;
  virtual void SetSearchControlsEnabled(bool enabled) = 0;  // Load, URL and the window's extras
  virtual void ThumbnailDoubleClicked(int index) = 0;
  virtual void ThumbnailSelected() {}
  virtual movies::DownloadSettings DownloadSettingsOf() const = 0;

  // Reports to the batch log when unattended, else in a message box.
  void ReportError(const QString& message, bool unattended);
  void ClearThumbnails();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A row of buttons aligned right: the first is the rightmost.
  static QWidget* ButtonRow(QWidget* parent, const QList<QPushButton*>& buttons);
  void SetCancelToClose();
  // Stops the running search and closes the window once it has ended.
  void StopAndClose();
  // Work that waits on the network runs inside this, so that the window outlives it.
  void RunBusy(const std::function<void()>& work);

  AppState& app_;
  ThumbnailLayout layout_;
  web::Downloader downloader_;
  QWidget* grid_ = nullptr;
  bool searching_ = false;
  int selected_ = -1;
  QPushButton* focusAfterSearch_ = nullptr;
  int busy_ = 0;
  bool closeWhenIdle_ = false;
};
