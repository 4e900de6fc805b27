#pragma once
// "Select Poster": posters of a movie from the movie site and the poster
// site, from a file or from an address, one of which becomes the movie's
// poster.

#include <functional>
#include <optional>

#include "movies/ui/picturepicker.h"

// What the poster window is opened with.
struct PosterPickRequest {
  QString title;            // the Detail page's title
  QString imdbId;           // seven digits, without "tt"
  QString imdbImageUrl;     // the movie site's poster picture; may be empty
  QString posterPageUrl;    // the movie site's poster page; kept for the caller
  bool autoSearch = false;  // opened by a movie's retrieval rather than by "Change"
  bool useFirst = false;    // "first poster" option: unattended, take the first result
  bool smaller = false;     // the "Smaller" poster size
};

class TfrmImages : public TPicturePicker {
  Q_OBJECT
 public:
  TfrmImages(AppState& app, const PosterPickRequest& request, QWidget* parent = nullptr);

  // The poster handed to the main window last (by a double-click, "Use Selected
  // Poster" or the first result); null when none was.
  const QImage& Chosen() const { return chosen_; }
  // Called whenever a poster is handed over, so the Detail page can show it at once.
  std::function<void(const QImage&)> onChosen;

  // movies::PickerView
  void TakeFirst() override;
  void NoFirstResult() override;

 protected:
  QString SearchCaption() const override { return QStringLiteral("Search for Posters"); }
  QString SearchHint() const override { return QStringLiteral("Search for Posters on the Internet"); }
  QString ResultCaption(bool found) const override;
  void Scrape(const movies::PickerSearch& search) override;
  void SetSearchControlsEnabled(bool enabled) override;
  void ThumbnailDoubleClicked(int index) override;
  movies::DownloadSettings DownloadSettingsOf() const override;

 private:
  QString IMDBImgURL;
  QString IMDBPosterPageURL;
  bool Smaller = false;

  QPushButton* btnLoad = nullptr;  // "Load Poster from file"
  QPushButton* btnURL = nullptr;   // "Load Poster from URL"

  void btnSelectClick();
  void btnLoadClick();
  void LoadPosterFromURL();
  void UsePoster(const QImage& poster);
  void AddLoadedPoster(const QImage& picture);
  QImage chosen_;
};

// Opens "Select Poster" as the Detail page's "Change" (autoSearch off) or a movie's
// retrieval (autoSearch on) does, and returns the poster chosen last, if any.
// onChosen, when given, sees every poster as it is handed over.
std::optional<QImage> ChoosePoster(AppState& app, const PosterPickRequest& request, QWidget* parent,
                                   const std::function<void(const QImage&)>& onChosen = {});
