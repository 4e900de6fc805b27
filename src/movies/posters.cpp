/*
 * Finds, downloads and prepares the pictures for a movie's About image. Poster searches try the
 * movie site's own poster address first, then read the poster site's movie page; background
 * searches read the quad shop's search page. Picture addresses are cut from these pages by
 * searching a lower-case copy for markers, and LoadFoundPictures downloads each one as JPEG
 * through DownloadPicture and hands it to a PickerView. The view holds the stop flag and the
 * picture count that every loop checks. FirstPoster and FirstBackground run the same searches
 * against a FirstResultView, which keeps the first picture and ends the search.
 */
#include "movies/posters.h"

#include <QBuffer>
#include <QImageReader>
#include <functional>

#include "aboutimages/aboutrender.h"
#include "core/batchlog.h"
#include "core/prompts.h"
#include "core/regularfile.h"
#include "core/textrules.h"
#include "imaging/imagehelpers.h"
#include "imaging/jpegcodec.h"
#include "web/downloader.h"

namespace movies {

namespace {

// Chosen picture files larger than this are not pictures anyone means to use.
constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;

// Markers are searched in a copy folded to lower case letter by letter, which
// keeps every position, so the addresses can be cut from the page as written
// (a site's paths may hold capitals).
struct Page {
  QString text;
  QString lower;
  explicit Page(const QStringList& lines)
      : text(lines.join(QLatin1Char('\n'))), lower(txt::LowerAscii(lines.join(QLatin1Char('\n')))) {}
  // Positions are 0-based and -1 means absent. Markers must be passed in lower case, because they
  // are matched against the folded copy.
  int Find(const QString& marker, int from = 0) const { return lower.indexOf(marker, from); }
};

QString Absolute(const QString& site, const QString& address) {
  if (IsWebAddress(address)) return address;
  if (address.startsWith(QLatin1String("//"))) return QUrl(site).scheme() + QLatin1Char(':') + address;
  return JoinUrl(site, address);
}

// The value of an attribute starting at from: up to its closing quote when it is
// quoted, else up to a blank or the end of the tag.
QString AttributeValue(const QString& text, int from) {
  // A start at or past the end gives empty, and a quote with no closing partner also gives empty.
  if (from >= text.size()) return {};
  const QChar quote = text[from];
  if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
    const int end = text.indexOf(quote, from + 1);
    return end < 0 ? QString() : text.mid(from + 1, end - from - 1);
  }
  int end = from;
  while (end < text.size() && text[end] != QLatin1Char('>') && text[end] > QLatin1Char(' ')) ++end;
  return text.mid(from, end - from);
}

// Unattended searches write to the batch log when there is one; otherwise the prompts show the
// message. With neither, the message goes nowhere.
void ReportError(const PickerSearch& search, const QString& message) {
  if (search.unattended && search.retrieve.batchLog)
    search.retrieve.batchLog->WriteError(message);
  else if (search.retrieve.prompts)
    search.retrieve.prompts->Message(message, {}, MsgKind::Error);
}

// Fetches one thumbnail of a search and adds it; a failure is reported and skipped.
void LoadThumbnail(const PickerSearch& search, const QString& address, PickerView& view) {
  // Non-web addresses are skipped without a message. This includes the empty address that
  // ImdbPosterAddress returns for a bad input.
  if (!IsWebAddress(address)) return;
  // The download keeps asking view.Searching(), so a cancel in the window, or TakeFirst, stops a
  // transfer that is still running.
  const PictureDownload d =
      DownloadPicture(*search.downloader, address, search.download, [&view] { return view.Searching(); });
  if (d.outcome == PictureDownload::Ok) {
    view.AddPicture(d.image);
    return;
  }
  // Empty and Cancelled downloads give no message, so they are skipped without a report.
  const QString message = SearchDownloadMessage(d);
  if (!message.isEmpty()) ReportError(search, message);
}

// Keeps the first picture of a search and stops it there.
class FirstResultView : public PickerView {
 public:
  bool Searching() const override { return searching_; }
  void SetProgress(int, int) override {}
  void SetStatus(const QString&) override {}
  // Every picture is counted, but only the first one is kept. PictureCount() then turns positive,
  // which lets LoadFoundPictures call TakeFirst.
  void AddPicture(const QImage& picture) override {
    if (first.isNull()) first = picture;
    ++count_;
  }
  int PictureCount() const override { return count_; }
  // Clearing the flag makes the loops and any running download stop at their next check.
  void TakeFirst() override { searching_ = false; }
  void NoFirstResult() override { searching_ = false; }
  QImage first;

 private:
  bool searching_ = true;
  int count_ = 0;
};

// Works on a copy, so the caller's search keeps its own flags.
PickerSearch Unattended(PickerSearch search) {
  search.unattended = true;
  search.useFirst = true;
  return search;
}

// done is the 0-based index of the picture about to load: done 2 of count 5 shows "Loading posters
// - 3 of 5...".
QString PosterProgressText(int done, int count, bool more) {
  return QString::fromLatin1(more ? "Loading more posters - " : "Loading posters - ") + QString::number(done + 1) +
         QStringLiteral(" of ") + QString::number(count) + QStringLiteral("...");
}

}  // namespace

bool IsWebAddress(const QString& address) {
  // Leading and trailing blanks are ignored for the test only.
  const QString a = txt::Trim(address);
  return a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString MakePosterSlug(const QString& title) {
  static const QString dropped = QStringLiteral(".:;!+=,'()[]{}|?#$*\"@");
  // Accented vowels and the plain letter each group becomes.
  static const QString accented[] = {QStringLiteral("âäàå"),  QStringLiteral("éêëè"), QStringLiteral("ïîì"),
                                     QStringLiteral("ôóõöø"), QStringLiteral("ùúûü"), QStringLiteral("ýÿ")};
  static const char plain[] = "aeiouy";
  QString slug;
  // Lowering comes first so that accented capitals also become plain. Digits, other letters and
  // symbols not listed pass through unchanged.
  for (QChar c : title.toLower()) {
    if (dropped.contains(c)) continue;
    // Blanks and hyphens are not merged: ": " gives "-" after the colon is dropped, and " - "
    // gives "---".
    if (c == QLatin1Char('-') || c == QLatin1Char(' ')) c = QLatin1Char('-');
    // accented[k] pairs with plain[k], so "ø" falls into group 3 and becomes "o".
    for (int k = 0; k < 6; ++k)
      if (accented[k].contains(c)) c = QLatin1Char(plain[k]);
    slug += c;
  }
  return slug;
}

QString PosterPageAddress(const QString& posterSite, const QString& title, const QString& imdbId) {
  // For example, site plus "Heat" and "1234567" gives "/movies/heat-i1234567".
  return JoinUrl(posterSite, QStringLiteral("/movies/") + MakePosterSlug(title) + QStringLiteral("-i") + imdbId);
}

QString ImdbPosterAddress(const QString& address, bool smaller) {
  const QString a = txt::Trim(address);
  if (!IsWebAddress(a)) return {};
  if (smaller) return a;
  const int jpg = a.indexOf(QLatin1String(".jpg"), 0, Qt::CaseInsensitive);
  if (jpg < 0) return a;
  const QString base = a.left(jpg);
  const int dot = base.lastIndexOf(QLatin1Char('.'));
  // Only a dot within the file name marks a size suffix, not one of the host.
  if (dot < 0 || dot < base.lastIndexOf(QLatin1Char('/'))) return a;
  return base.left(dot) + QStringLiteral(".jpg");
}

PosterPage ParsePosterPage(const QStringList& lines, const QString& posterSite, bool smaller) {
  PosterPage result;
  const Page page(lines);
  // The site's not-found page is told apart from a page that simply holds no pictures.
  if (page.Find(QStringLiteral("the page you are looking for could not be found")) >= 0) {
    result.notFound = true;
    return result;
  }
  static const QString collection = QStringLiteral("class=\"postercollection title\" ");
  static const QString picture = QStringLiteral("src=\"/media/posters");
  const int start = page.Find(collection);
  // Scanning starts at the poster collection when the page has one, which skips posters that come
  // earlier on the page. Without it, the whole page is scanned.
  int at = start < 0 ? 0 : start;
  while ((at = page.Find(picture, at)) >= 0) {
    const int from = at + 5;  // the address starts at "/media/"
    // The closing quote is found in the original text. Offsets are shared with the lower-case
    // copy, so the path keeps its capitals.
    const int end = page.text.indexOf(QLatin1Char('"'), from);
    if (end < 0) break;
    QString address = page.text.mid(from, end - from);
    // The two sizes differ only in the "/xs/" or "/sm/" folder, so every picture is moved to the
    // size that was asked for.
    if (smaller)
      address.replace(QLatin1String("/sm/"), QLatin1String("/xs/"), Qt::CaseInsensitive);
    else
      address.replace(QLatin1String("/xs/"), QLatin1String("/sm/"), Qt::CaseInsensitive);
    result.pictures << JoinUrl(posterSite, address);
    // The next search starts after this address's closing quote.
    at = end;
  }
  return result;
}

QString ShopSearchAddress(const QString& shop, const QString& title) {
  QString keywords = title;
  // Only blanks are replaced; every other character goes into the query as written.
  keywords.replace(QLatin1Char(' '), QLatin1Char('+'));
  return JoinUrl(shop, QStringLiteral("/search.asp?strKeywords=") + keywords);
}

QStringList ParseShopPage(const QStringList& lines, const QString& shop) {
  const Page page(lines);
  // The shop's no-results answer gives an empty list before any parsing.
  if (page.Find(QStringLiteral("none of the keywords were found")) >= 0) return {};
  static const QString product = QStringLiteral("class=product>");
  static const QString price = QStringLiteral("class=minprice");
  QStringList pictures;
  int at = page.Find(product);
  while (at >= 0) {
    // A product's block runs to its price, or to the next product when it shows none.
    const int next = page.Find(product, at + product.size());
    // Example: product at 100, next product at 400 and price at 250 ends the block at 250. A price
    // only at 500, or none, ends it at 400. With no next product and no price, the block runs to
    // the end of the page.
    int end = page.Find(price, at);
    if (end < 0 || (next >= 0 && next < end)) end = next < 0 ? int(page.text.size()) : next;
    const QString block = page.lower.mid(at, end - at);
    // src is found in the lower-case block, and its offset is reused in the original text, where
    // the case of the address is kept.
    const int src = block.indexOf(QLatin1String("src="));
    // Products whose block never mentions "quad" are skipped.
    if (block.contains(QLatin1String("quad")) && src >= 0) {
      // Adding 4 steps past "src=" to the value.
      QString address = AttributeValue(page.text, at + src + 4);
      address.remove(QLatin1Char('"'));
      const int images = address.indexOf(QLatin1String("images_products"), 0, Qt::CaseInsensitive);
      // "images_products" is 15 characters long. Its first occurrence becomes
      // "images_products_large", which points to the large picture.
      if (images >= 0) address.replace(images, 15, QStringLiteral("images_products_large"));
      if (!address.isEmpty()) pictures << Absolute(shop, address);
    }
    at = next;
  }
  return pictures;
}

QString PictureSizeText(const QImage& picture) {
  // For example, "300X450".
  return QString::number(picture.width()) + QLatin1Char('X') + QString::number(picture.height());
}

QSize PosterFitSize(const QSize& size) {
  const qint64 w = size.width(), h = size.height();
  // A null picture or any zero side gives an empty size, and FitPoster then returns a null image.
  if (w < 1 || h < 1) return {};
  // Compares w/h with 300/500 by cross-multiplying in 64 bits, so large sides cannot overflow.
  // 600x1200 gives 250x500; 1000x1000 gives 300x300; 100x100 is enlarged to 300x300. The qMax
  // keeps a side of at least 1 for extreme shapes such as 1x10000.
  if (w * 500 < h * 300) return QSize(int(qMax<qint64>(1, w * 500 / h)), 500);
  return QSize(300, int(qMax<qint64>(1, h * 300 / w)));
}

QImage FitPoster(const QImage& picture) {
  const QSize size = PosterFitSize(picture.size());
  if (size.isEmpty()) return {};
  QImage src = picture;
  QImage dst(size, QImage::Format_RGB888);
  if (!SmoothResize(src, dst)) return {};
  return dst;
}

QImage BackgroundPreview(const QImage& picture, const QSize& canvas, bool crop) {
  QImage src = picture;
  if (src.isNull() || canvas.isEmpty()) return {};
  // A failed crop or resize gives a null image rather than an uncropped one.
  if (crop && !CropCentre(src, canvas)) return {};
  QImage dst(canvas, QImage::Format_RGB888);
  if (!SmoothResize(src, dst)) return {};
  return dst;
}

QSize BackgroundCanvas(int aspect) { return AboutCanvasSize(aspect); }

DownloadSettings PosterDownload(int timeoutMs) {
  // A time-out of zero or less falls back to the web default.
  return {QByteArray(web::kPosterIdentification), timeoutMs > 0 ? timeoutMs : web::kDefaultTimeoutMs};
}

DownloadSettings BackgroundDownload() { return {QByteArray(web::kThumbnailIdentification), 0}; }

PictureDownload DownloadPicture(web::Downloader& downloader, const QString& address, const DownloadSettings& settings,
                                const std::function<bool()>& keepWaiting) {
  // The outcome starts as Failed. Network errors and decode errors other than NotJpeg therefore
  // stay Failed and carry their reason in error.
  PictureDownload result;
  const web::DownloadResult got = downloader.Download(address, settings.userAgent, settings.timeoutMs, keepWaiting);
  // A cancel is checked before success, so a cancelled transfer is never reported as a failure.
  if (got.cancelled) {
    result.outcome = PictureDownload::Cancelled;
    return result;
  }
  if (!got.ok) {
    result.error = got.error;
    return result;
  }
  if (got.data.isEmpty()) {
    result.outcome = PictureDownload::Empty;
    return result;
  }
  JpegDecodeResult decoded = DecodeDownloadedJpeg(got.data);
  if (decoded.ok()) {
    result.outcome = PictureDownload::Ok;
    result.image = std::move(decoded.image);
  } else if (decoded.error == JpegError::NotJpeg) {
    result.outcome = PictureDownload::NotJpeg;
  } else {
    result.error = DownloadedJpegError(decoded);
  }
  return result;
}

QString SearchDownloadMessage(const PictureDownload& d) {
  // Unlike ImageDownloadMessage, an empty download gives no message here, so a search skips it
  // without a word.
  switch (d.outcome) {
    case PictureDownload::NotJpeg:
      return QString::fromLatin1(kPosterNotJpeg);
    case PictureDownload::Failed:
      return QString::fromLatin1(kPosterDownloadError) + d.error;
    default:
      return {};  // an empty answer is skipped without a word
  }
}

QString ImageDownloadMessage(const PictureDownload& d) {
  switch (d.outcome) {
    case PictureDownload::Empty:
      return QString::fromLatin1(kImageEmpty);
    case PictureDownload::NotJpeg:
      return QString::fromLatin1(kImageNotJpeg);
    case PictureDownload::Failed:
      return QString::fromLatin1(kImageDownloadError) + d.error;
    default:
      return {};
  }
}

ResultOr<QImage> DownloadImage(web::Downloader& downloader, const QString& address, int timeoutMs,
                               const std::function<bool()>& keepWaiting) {
  const PictureDownload d = DownloadPicture(downloader, address, PosterDownload(timeoutMs), keepWaiting);
  switch (d.outcome) {
    case PictureDownload::Ok: {
      // A decoded picture that cannot be fitted is reported as invalid, using the empty-image
      // message.
      QImage fitted = FitPoster(d.image);
      if (fitted.isNull()) return Result::Fail(ErrorKind::Invalid, QString::fromLatin1(kImageEmpty));
      return fitted;
    }
    case PictureDownload::Cancelled:
      return Result::Fail(ErrorKind::Cancelled, QString());
    case PictureDownload::Empty:
      return Result::Fail(ErrorKind::NotFound, ImageDownloadMessage(d));
    case PictureDownload::NotJpeg:
      return Result::Fail(ErrorKind::Invalid, ImageDownloadMessage(d));
    // Failed leaves the switch and is returned below as a network error, with the reason appended
    // to the message.
    case PictureDownload::Failed:
      break;
  }
  return Result::Fail(ErrorKind::Network, ImageDownloadMessage(d));
}

ResultOr<QImage> LoadPictureFile(const QString& path) {
  // The extension test ignores case, so ".JPG" is accepted. Other types are refused before
  // anything is read.
  const QString ext = txt::LowerAscii(txt::ExtractFileExt(path));
  if (ext != QLatin1String(".bmp") && ext != QLatin1String(".jpg") && ext != QLatin1String(".jpeg"))
    return Result::Fail(ErrorKind::Refused, QString::fromLatin1(kOnlyPictureTypes));
  // Reads at most kMaxPictureFileBytes; a failed read passes its system error on.
  const ResultOr<QByteArray> read = ReadRegularFile(path, kMaxPictureFileBytes);
  if (!read) return Result::Fail(ErrorKind::Invalid, QString::fromLatin1(kLoadImageError), read.error().systemError());
  QBuffer buffer;
  buffer.setData(*read);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The decoder follows the file's content rather than its extension, so a ".jpg" file that holds
  // a bitmap still loads.
  reader.setDecideFormatFromContent(true);
  QImage image;
  if (!reader.read(&image) || image.isNull())
    return Result::Fail(ErrorKind::Invalid, QString::fromLatin1(kLoadImageError));
  return image;
}

QString CheckPictureAddress(const QString& answer) {
  const QString a = txt::Trim(answer);
  if (a.isEmpty() || txt::SameTextAscii(a, QStringLiteral("http://"))) return QString::fromLatin1(kUrlEmpty);
  if (!IsWebAddress(a)) return QString::fromLatin1(kUrlInvalid);
  return {};
}

QString ImageCountText(int count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" Image") : QStringLiteral(" Images"));
}

// Loads the pictures a search found into the view one by one, each announced
// by statusOf(its index). Unattended, the first picture that loads is taken;
// otherwise the count of pictures ends the search.
static void LoadFoundPictures(const PickerSearch& search, const QStringList& pictures, PickerView& view,
                              const std::function<QString(int)>& statusOf) {
  const int n = int(pictures.size());
  view.SetProgress(0, n);
  // The loop also ends when the view stops searching, whether from a cancel or from TakeFirst.
  for (int i = 0; i < n && view.Searching(); ++i) {
    view.SetStatus(statusOf(i));
    LoadThumbnail(search, pictures[i], view);
    view.SetProgress(i + 1, n);
    // With useFirst, the first picture that loads ends the search. A failed thumbnail just moves
    // the loop on to the next address.
    if (search.useFirst && view.PictureCount() > 0) {
      view.TakeFirst();
      return;
    }
  }
  // The list ran out, or the search was stopped, before any picture loaded.
  if (search.useFirst) {
    view.NoFirstResult();
    return;
  }
  // The progress bar is reset and the status shows the final count, for example "0 Images".
  view.SetProgress(0, n);
  view.SetStatus(ImageCountText(view.PictureCount()));
}

void ScrapePosters(const PickerSearch& search, const QString& imdbImageUrl, bool smaller, PickerView& view) {
  if (!txt::IsBlank(imdbImageUrl)) {
    view.SetProgress(0, 1);
    view.SetStatus(search.useFirst ? QStringLiteral("Loading first poster...")
                                   : QStringLiteral("Loading IMDB poster..."));
    LoadThumbnail(search, ImdbPosterAddress(imdbImageUrl, smaller), view);
    view.SetProgress(1, 1);
    // The movie site's poster, once it loads, makes the poster site unnecessary for a first-result
    // search.
    if (search.useFirst && view.PictureCount() > 0) {
      view.TakeFirst();
      return;
    }
  }
  // A cancel during the first download ends the search before the poster site is fetched.
  if (!view.Searching()) return;

  // Unattended, the poster site is the fall-back when the movie site gave no poster.
  QStringList lines;
  (void)RetrieveResults(search.retrieve,
                        PosterPageAddress(search.retrieve.services.PosterSite, search.title, search.imdbId), lines,
                        search.unattended);
  if (lines.isEmpty()) {  // the failed fetch has been reported
    if (search.useFirst)
      view.NoFirstResult();
    else if (view.PictureCount() > 0)
      view.SetStatus(ImageCountText(view.PictureCount()));
    return;
  }
  const PosterPage page = ParsePosterPage(lines, search.retrieve.services.PosterSite, smaller);
  const int n = int(page.pictures.size());
  if (page.notFound || n == 0) {
    if (search.useFirst)
      view.NoFirstResult();
    else
      view.SetStatus(QString::fromLatin1(kNoImagesFound));
    return;
  }
  // When the movie site's poster is already shown, the progress text reads "Loading more posters".
  const bool more = view.PictureCount() > 0;
  LoadFoundPictures(search, page.pictures, view, [n, more](int i) { return PosterProgressText(i, n, more); });
}

void ScrapeBackgrounds(const PickerSearch& search, PickerView& view) {
  QStringList lines;
  (void)RetrieveResults(search.retrieve, ShopSearchAddress(search.retrieve.services.QuadShop, search.title), lines,
                        search.unattended);
  // An empty or failed fetch leaves lines empty, which gives no pictures.
  const QStringList pictures = ParseShopPage(lines, search.retrieve.services.QuadShop);
  const int n = int(pictures.size());
  if (n == 0) {
    if (search.useFirst)
      view.NoFirstResult();
    else if (!lines.isEmpty())  // a failed fetch has been reported already
      view.SetStatus(QString::fromLatin1(kNoImagesFound));
    return;
  }
  LoadFoundPictures(search, pictures, view, [n](int i) {
    return QStringLiteral("Loading image ") + QString::number(i + 1) + QStringLiteral(" of ") + QString::number(n) +
           QStringLiteral("...");
  });
}

QImage FirstPoster(const PickerSearch& search, const QString& imdbImageUrl, bool smaller, bool connected) {
  if (!connected) {
    // The copy is marked unattended, so the message goes to the batch log when the search has one.
    ReportError(Unattended(search), QString::fromLatin1(kNoConnectionText));
    return {};
  }
  FirstResultView view;
  ScrapePosters(Unattended(search), imdbImageUrl, smaller, view);
  // A null image when no picture loaded.
  return view.first;
}

QImage FirstBackground(const PickerSearch& search, const QImage& fallback, bool connected) {
  if (!connected) {
    ReportError(Unattended(search), QString::fromLatin1(kNoConnectionText));
    return {};
  }
  FirstResultView view;
  ScrapeBackgrounds(Unattended(search), view);
  // The fallback is used only after a connected search that found nothing. Without a connection
  // the answer is a null image, even when a fallback is given.
  return view.first.isNull() ? fallback : view.first;
}

}  // namespace movies
