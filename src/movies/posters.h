#pragma once
// Pictures for a movie's About image: the poster site's and the quad shop's
// result pages, the picture downloads, and the searches the two picker
// windows run. The windows only show what these functions hand them.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/result.h"
#include "web/retrieve.h"

namespace web {
class Downloader;
}

namespace movies {

inline constexpr const char* kNoConnectionText = "There seems to be a problem with the internet connection.";
inline constexpr const char* kNoImagesFound = "No images found";
inline constexpr const char* kZeroImages = "0 Images";
inline constexpr const char* kPosterNotJpeg =
    "The Poster image could not be downloaded because it appears not to be a valid JPEG image.";
inline constexpr const char* kPosterDownloadError = "Error occured while trying to download Poster image: ";
inline constexpr const char* kImageEmpty = "Unable to download image.";
inline constexpr const char* kImageNotJpeg = "The downloaded image is not a valid JPEG image.";
inline constexpr const char* kImageDownloadError = "Error occured while trying to download image: ";

// ---- Addresses and pages ----------------------------------------------------

// True for an address that starts with "http://" or "https://" (any case).
bool IsWebAddress(const QString& address);

// The poster site's name for a title: lower case, punctuation dropped, accented
// vowels plain, blanks (and hyphens) as "-". "Mission: Impossible - Fallout"
// gives "mission-impossible---fallout".
QString MakePosterSlug(const QString& title);
// The poster site's page of one movie: "/movies/" + slug + "-i" + identifier.
QString PosterPageAddress(const QString& posterSite, const QString& title, const QString& imdbId);
// The movie site's poster picture as it is fetched: unchanged for the smaller size;
// for the larger one the size suffix before ".jpg" is dropped ("abc._V1_SX300.jpg" ->
// "abc.jpg"). Empty when the address is not a web address.
QString ImdbPosterAddress(const QString& address, bool smaller);

struct PosterPage {
  bool notFound = false;  // the site's "page could not be found" answer
  QStringList pictures;   // full picture addresses, in page order
};
// The pictures of the poster site's movie page, in the small ("/xs/") or the
// larger ("/sm/") size, on the site's own address.
PosterPage ParsePosterPage(const QStringList& lines, const QString& posterSite, bool smaller);

// The shop's search page: "/search.asp?strKeywords=" + the title with "+" for blanks.
QString ShopSearchAddress(const QString& shop, const QString& title);
// The large pictures of the shop's products that are quad posters, one per product.
QStringList ParseShopPage(const QStringList& lines, const QString& shop);

// ---- Pictures ---------------------------------------------------------------

// width + "X" + height, as the poster size label and the thumbnail captions show it.
QString PictureSizeText(const QImage& picture);
// A picture fitted into 300 x 500, keeping its proportions.
QSize PosterFitSize(const QSize& size);
QImage FitPoster(const QImage& picture);
// A background as the About image will use it: cropped around its centre to the
// canvas's proportions when crop is set, then resampled to the canvas size.
QImage BackgroundPreview(const QImage& picture, const QSize& canvas, bool crop);
// The About canvas of a template aspect (0 4:3, 1 16:9, 2 16:10).
QSize BackgroundCanvas(int aspect);

// ---- Downloads --------------------------------------------------------------

// How a picture is fetched: the poster window's user agent and time-out, or the
// background window's (timeoutMs 0 keeps the download component's own).
struct DownloadSettings {
  QByteArray userAgent;
  int timeoutMs = 0;
};
DownloadSettings PosterDownload(int timeoutMs);
DownloadSettings BackgroundDownload();

struct PictureDownload {
  enum Outcome { Ok, Empty, NotJpeg, Failed, Cancelled };
  Outcome outcome = Failed;
  QImage image;   // when Ok
  QString error;  // the network's or decoder's reason when Failed
};

// One picture into memory and decoded as JPEG. keepWaiting, when given, is asked
// while waiting; false cancels.
PictureDownload DownloadPicture(web::Downloader& downloader, const QString& address, const DownloadSettings& settings,
                                const std::function<bool()>& keepWaiting = {});
// The message of a thumbnail download during a search; empty when there is none to show.
QString SearchDownloadMessage(const PictureDownload& d);
// The message of a single picture loaded by address ("Load Poster from URL",
// DownloadImage); empty when there is none to show.
QString ImageDownloadMessage(const PictureDownload& d);

// A poster by address, fitted into 300 x 500. The failure's message is the one the
// user reads when errors are shown.
ResultOr<QImage> DownloadImage(web::Downloader& downloader, const QString& address, int timeoutMs,
                               const std::function<bool()>& keepWaiting = {});

// A picture file chosen by the user: only .bmp, .jpg and .jpeg, regular files of a sane size.
inline constexpr const char* kOnlyPictureTypes = "Only .bmp, .jpg and .jpeg file types are allowed.";
inline constexpr const char* kLoadImageError =
    "Error occured while trying to load image! Please try a different image.";
inline constexpr const char* kPictureFilter =
    "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
    "Windows Bitmap File|*.bmp";
ResultOr<QImage> LoadPictureFile(const QString& path);

// "Load Poster from URL": the typed answer checked. Empty when it can be loaded,
// else the message to show.
inline constexpr const char* kUrlEmpty = "Unable to download image - the URL is empty.";
inline constexpr const char* kUrlInvalid =
    "Unable to download image - the URL is invalid, ensure that it starts with: http://";
QString CheckPictureAddress(const QString& answer);

// ---- The pickers' searches --------------------------------------------------

// What a search reports to its window and asks of it.
class PickerView {
 public:
  virtual ~PickerView() = default;
  // The stop flag: cleared by "Cancel Search" (or when a first result was taken).
  virtual bool Searching() const = 0;
  virtual void SetProgress(int position, int maximum) = 0;
  virtual void SetStatus(const QString& text) = 0;  // lblImages
  virtual void AddPicture(const QImage& picture) = 0;
  virtual int PictureCount() const = 0;
  // Unattended with "first result": the first picture goes to the main window,
  // the search stops and the window closes.
  virtual void TakeFirst() = 0;
  // Unattended with "first result" and nothing found: the search stops and the
  // window closes (the background window may use the poster instead).
  virtual void NoFirstResult() = 0;
};

struct PickerSearch {
  RetrieveContext retrieve;               // the result pages; its log and prompts take the errors
  web::Downloader* downloader = nullptr;  // the window's, so that a cancel stops it
  DownloadSettings download;
  bool unattended = false;  // started by the timer: errors go to the batch log
  bool useFirst = false;
  QString title;
  QString imdbId;
};

// "1 Image", "3 Images".
QString ImageCountText(int count);

// The poster window's search: the movie site's poster (when imdbImageUrl is given),
// then the poster site's pictures.
void ScrapePosters(const PickerSearch& search, const QString& imdbImageUrl, bool smaller, PickerView& view);
// The background window's search on the quad shop.
void ScrapeBackgrounds(const PickerSearch& search, PickerView& view);

// The unattended "first result" searches without a window, as the batch runs and the
// command line use them: the first picture found, or a null image. Failures go to
// the search's batch log; a red lamp (connected false) searches nothing.
QImage FirstPoster(const PickerSearch& search, const QString& imdbImageUrl, bool smaller, bool connected);
// When the shop has no quad poster, fallback (the movie's poster, when it may be
// used for the background) is the answer; pass a null image for none.
QImage FirstBackground(const PickerSearch& search, const QImage& fallback, bool connected);

}  // namespace movies
