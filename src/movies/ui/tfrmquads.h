#pragma once
// "Select Background": quad posters from the shop, from a file, from an
// address or the movie's own poster, one of which becomes the background of
// the About image; a double-click shows it at the About image's size.

#include <QGroupBox>
#include <QRadioButton>
#include <optional>

#include "movies/ui/picturepicker.h"

// What the background window is opened with.
struct BackgroundPickRequest {
  QString title;
  QString imdbId;
  int aspect = 1;                       // the current template's BackGroundAspect
  bool crop = true;                     // the Detail page's "Crop" (else "Stretch")
  bool autoSearch = false;              // opened by a movie's retrieval
  bool useFirst = false;                // "first quad poster" option
  bool usePosterForBackground = false;  // no quad found: the poster becomes the background
  QImage poster;                        // the movie's poster
  bool currPosterImage = false;
};

// What the window hands back.
struct BackgroundPick {
  std::optional<QImage> background;  // chosen last; none when nothing was chosen
  bool crop = true;                  // the window's Crop/Stretch choice on closing
};

class TfrmQuads : public TPicturePicker {
  Q_OBJECT
 public:
  TfrmQuads(AppState& app, const BackgroundPickRequest& request, QWidget* parent = nullptr);

  const QImage& Chosen() const { return chosen_; }
  bool CropChosen() const { return radCrop->isChecked(); }

  // movies::PickerView
  void TakeFirst() override;
  void NoFirstResult() override;

 protected:
  QString SearchCaption() const override { return QStringLiteral("Search for Backgrounds"); }
  QString SearchHint() const override { return QStringLiteral("Search for Background Images on the Internet"); }
  QString ResultCaption(bool found) const override;
  void Scrape(const movies::PickerSearch& search) override;
  void SetSearchControlsEnabled(bool enabled) override;
  void ThumbnailDoubleClicked(int index) override;
  void ThumbnailSelected() override { rgCropStretch->setEnabled(true); }
  movies::DownloadSettings DownloadSettingsOf() const override { return movies::BackgroundDownload(); }

 private:
  int BGWidth = 0;
  int BGHeight = 0;

  QLabel* lblCurrent = nullptr;
  QGroupBox* rgCropStretch = nullptr;
  QRadioButton* radCrop = nullptr;
  QRadioButton* radStretch = nullptr;
  QPushButton* btnLoadPoster = nullptr;  // "Load Poster Image"
  QPushButton* btnLoad = nullptr;        // "Load Background from file"
  QPushButton* btnURL = nullptr;         // "Load Background from URL"

  void btnSelectClick();
  void btnLoadClick();
  void btnLoadPosterClick();
  void LoadBackgroundFromURL();
  // The picture as the About image will use it, at BGWidth x BGHeight.
  QImage PreviewOf(int index) const;
  bool PosterUsable() const;
  QImage poster_;
  bool currPosterImage_ = false;
  bool usePosterForBackground_ = false;
  QImage chosen_;
};

// Opens "Select Background" as "Change background poster" (autoSearch off) or a
// movie's retrieval (autoSearch on) does.
BackgroundPick ChooseBackground(AppState& app, const BackgroundPickRequest& request, QWidget* parent);
