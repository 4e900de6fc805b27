#include "aboutimages/aboutrender.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "core/textrules.h"
#include "imaging/imagehelpers.h"

namespace {

// A picture box bigger than this is not drawn: no template needs it, and it
// would cost gigabytes.
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// What the common drawing shows: the texts already cut and prefixed, an
// absent optional meaning "not drawn".
struct AboutContent {
  QImage poster;
  std::array<QString, tiIconCount> captions;
  std::array<std::optional<QString>, ttTextCount> texts;
  QString plot;
  QStringList cast;
  bool labelPanels = false;
};

bool IsBlank(const QString& s) { return txt::Trim(s).isEmpty(); }

// A line of text as far as it is laid out: no picture shows more than the first
// few thousand characters of one line, and laying out megabytes costs seconds.
QString DrawnLine(const QString& s) {
  if (s.size() <= kMaxDrawnLineChars) return s;
  qsizetype n = kMaxDrawnLineChars;
  if (s[n - 1].isHighSurrogate()) --n;
  return s.left(n);
}

int Clamped(int v, int lo, int hi, const QString& key, QStringList* notes) {
  if (v >= lo && v <= hi) return v;
  const int c = std::clamp(v, lo, hi);
  if (notes) *notes << QStringLiteral("%1=%2 is outside %3..%4: %5 is used").arg(key).arg(v).arg(lo).arg(hi).arg(c);
  return c;
}

QString FirstChars(const QString& s, qsizetype n) { return n <= 0 ? QString() : s.left(n); }

// Keep-aspect fit of a sw x sh picture into a W x H box, integer arithmetic.
QSize TargetSize(QSize src, int boxW, int boxH, bool keepAspect) {
  if (!keepAspect) return {boxW, boxH};
  const qint64 sw = src.width(), sh = src.height();
  if (sw * boxH < qint64(boxW) * sh) return {int(sw * boxH / sh), boxH};
  return {boxW, int(qint64(boxW) * sh / sw)};
}

// Draws a picture into a box: fitted or stretched, centred, with pixels of
// the transparency colour left out. A picture that cannot be scaled is simply
// not drawn.
void DrawTemplateImage(QPainter& p, const QImage& source, bool keepAspect, const QRect& box, int transColour) {
  if (source.isNull() || box.width() <= 0 || box.height() <= 0) return;
  const QSize size = TargetSize(source.size(), box.width(), box.height(), keepAspect);
  if (size.width() <= 0 || size.height() <= 0 || qint64(size.width()) * size.height() > kMaxPicturePixels) return;
  QImage src = source;
  QImage scaled(size, QImage::Format_RGB888);
  if (scaled.isNull() || !SmoothResize(src, scaled)) return;
  const int left = box.left() + (size.width() < box.width() ? (box.width() - size.width()) / 2 : 0);
  const int top = box.top() + (size.height() < box.height() ? (box.height() - size.height()) / 2 : 0);
  if (transColour == kNoColour) {
    p.drawImage(left, top, scaled);
    return;
  }
  const QRgb key = ColourFromNumber(transColour).rgb() & 0xFFFFFF;
  QImage keyed = scaled.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
  }
  p.drawImage(left, top, keyed);
}

void SetTextFont(QPainter& p, const TemplateFont& f) {
  p.setFont(TemplateQFont(f.FontName, f.FontSize, f.FontStyle));
  p.setPen(ColourFromNumber(f.FontColor));
}

// Text with its top-left corner at (left, top) on its background colour.
void DrawTextAt(QPainter& p, const QString& whole, const TemplateFont& f, int left, int top) {
  const QString text = DrawnLine(whole);
  SetTextFont(p, f);
  const QFontMetrics fm = p.fontMetrics();
  if (f.FontBGColor != kNoColour)
    p.fillRect(QRect(left, top, fm.horizontalAdvance(text), fm.height()), ColourFromNumber(f.FontBGColor));
  p.drawText(left, top + fm.ascent(), text);
}

// A caption centred under a box, a seventh of its height below it.
void DrawIconCaption(QPainter& p, const QString& whole, const TemplateFont& f, const QRect& box) {
  const QString text = DrawnLine(whole);
  SetTextFont(p, f);
  const QFontMetrics fm = p.fontMetrics();
  const int tw = fm.horizontalAdvance(text), th = fm.height();
  DrawTextAt(p, text, f, box.left() + box.width() / 2 - tw / 2, box.top() + box.height() + th / 7);
}

void DrawWrappedText(QPainter& p, const QString& text, const TemplateFont& f, const QRect& box) {
  const QFont font = TemplateQFont(f.FontName, f.FontSize, f.FontStyle);
  const int th = std::max(1, QFontMetrics(font).height());
  // Lines whose top is below the picture are not drawn, so they need not be made.
  const int below = p.device()->height() - box.top();
  const int maxLines = below <= 0 ? 0 : (below + th - 1) / th;
  const QStringList lines = WrapPlotLines(text, font, box.width(), box.height(), maxLines);
  for (int i = 0; i < lines.size(); ++i) DrawTextAt(p, lines[i], f, box.left(), box.top() + th * i);
}

// The panel's shape within area (canvas pixels) on a black working bitmap:
// only what the canvas shows is made, however large the panel.
QImage PanelBitmap(const TemplatePanel& panel, const QRect& area) {
  QImage work(area.size(), QImage::Format_RGB32);
  work.fill(Qt::black);
  const QColor inner = ColourFromNumber(panel.Colour);
  const QColor border = ColourFromNumber(panel.BorderColour);
  const int w = panel.Width, h = panel.Height;
  if (panel.style == TemplatePanel::Fill) {
    work.fill(inner);
  } else if (panel.style == TemplatePanel::Frame) {
    // The frame line is centred on the panel's edge, so half of it (the
    // middle pixel included) lies inside.
    work.fill(panel.BorderWidth > 0 ? border : inner);
    const int inside = panel.BorderWidth > 0 ? panel.BorderWidth / 2 + panel.BorderWidth % 2 : 0;
    if (w > 2 * inside && h > 2 * inside) {
      const QRect middle =
          QRect(panel.PosX + inside, panel.PosY + inside, w - 2 * inside, h - 2 * inside).intersected(area);
      if (!middle.isEmpty()) QPainter(&work).fillRect(middle.translated(-area.topLeft()), inner);
    }
  } else {
    QPainter p(&work);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(panel.PosX - area.x(), panel.PosY - area.y());
    p.setBrush(inner);
    if (panel.BorderWidth > 0)
      p.setPen(QPen(border, panel.BorderWidth));
    else
      p.setPen(Qt::NoPen);
    const qreal r = panel.Radius / 2.0;  // the corner ellipse is Radius wide and high
    p.drawRoundedRect(QRectF(0, 0, w, h), r, r);
  }
  return work;
}

// result = panel x a + canvas x (1 - a), per channel, a = opacity / 255.
void BlendOnto(QImage& canvas, const QImage& work, int x0, int y0, int opacity) {
  const int a = opacity & 0xFF;
  if (a == 0) return;
  const QRect area = QRect(x0, y0, work.width(), work.height()).intersected(canvas.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    const auto* src = reinterpret_cast<const QRgb*>(work.constScanLine(y - y0));
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb s = src[x - x0], d = dst[x];
      auto mix = [a](int sv, int dv) { return (sv * a + dv * (255 - a) + 127) / 255; };
      dst[x] = qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
    }
  }
}

QString PanelKey(int n) { return QStringLiteral("Panel%1").arg(n, 2, 10, QChar(u'0')); }

void DrawPanels(QImage& canvas, const AboutImageTemplate& t, AboutDrawReport* report) {
  for (int n = 1; n <= kPanelCount; ++n) {
    TemplatePanel read;
    const PanelParse parsed = ParsePanel(t.Panel(n), &read);
    if (parsed == PanelParse::Malformed && report) report->skippedPanels << PanelKey(n);
    if (parsed != PanelParse::Ok || read.style == TemplatePanel::Unknown) continue;
    const TemplatePanel panel = SanePanel(read, PanelKey(n), report ? &report->adjusted : nullptr);
    if (panel.Width <= 0 || panel.Height <= 0) continue;
    // Only the part on the canvas is made; the shape keeps its frame and
    // corners at the panel's own edges.
    const QRect area = QRect(panel.PosX, panel.PosY, panel.Width, panel.Height).intersected(canvas.rect());
    if (area.isEmpty()) continue;
    BlendOnto(canvas, PanelBitmap(panel, area), area.x(), area.y(), panel.Opacity);
  }
}

void DrawBackground(QImage& canvas, const AboutImageTemplate& t, const QImage& quad, bool cropQuad, bool useQuad) {
  if (useQuad && !quad.isNull() && ImageContainsPic(quad)) {
    QImage q = quad;
    if (cropQuad) CropCentre(q, canvas.size());
    QImage scaled(canvas.size(), QImage::Format_RGB888);
    if (SmoothResize(q, scaled)) {
      QPainter(&canvas).drawImage(0, 0, scaled);
      return;
    }
  }
  if (t.BackGroundUseSolidColour) {
    canvas.fill(ColourFromNumber(t.BackGroundColour));
    return;
  }
  QImage picture;
  const QString& file = t.BackgroundImage(t.BackGroundAspect);
  if (!IsBlank(file) && QFileInfo::exists(file)) picture = ReadTemplateJpeg(file);
  if (picture.isNull()) picture = BuiltInBackground(t.BackGroundAspect);
  QPainter(&canvas).drawImage(0, 0, picture);
}

QImage IconPicture(const TemplateIcon& icon, int field, bool* usable) {
  *usable = true;
  if (IsBlank(icon.Image) || !QFileInfo::exists(icon.Image)) return BuiltInIcon(field);
  QImage img = ReadTemplateJpeg(icon.Image);
  *usable = !img.isNull();
  return img;
}

QImage Compose(const AboutImageTemplate& given, const AboutContent& c, const QImage& quad, bool cropQuad, bool useQuad,
               AboutDrawReport* report) {
  const AboutImageTemplate t = SaneTemplate(given, report ? &report->adjusted : nullptr);
  QImage canvas(AboutCanvasSize(t.BackGroundAspect), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  DrawBackground(canvas, t, quad, cropQuad, useQuad);
  DrawPanels(canvas, t, report);

  QPainter p(&canvas);
  if (t.PosterInclude && !c.poster.isNull())
    DrawTemplateImage(p, c.poster, t.PosterKeepAspect, QRect(t.PosterPosX, t.PosterPosY, t.PosterWidth, t.PosterHeight),
                      kNoColour);
  for (int i = 0; i < tiIconCount; ++i) {
    const TemplateIcon& icon = t.icons[size_t(i)];
    if (!icon.Include) continue;
    const QRect box(icon.ImagePosX, icon.ImagePosY, icon.ImageWidth, icon.ImageHeight);
    bool usable = false;
    const QImage picture = IconPicture(icon, i, &usable);
    if (usable) DrawTemplateImage(p, picture, icon.KeepAspect, box, icon.TransColor);
    DrawIconCaption(p, c.captions[size_t(i)], icon.font, box);
  }
  auto text = [&](int field) {
    const TemplateText& tx = t.texts[size_t(field)];
    if (tx.Include && c.texts[size_t(field)]) DrawTextAt(p, *c.texts[size_t(field)], tx.font, tx.PosX, tx.PosY);
  };
  text(ttTitle);
  text(ttGenre);
  text(ttTagline);
  if (t.PlotInclude) DrawWrappedText(p, c.plot, t.plotFont, QRect(t.PlotPosX, t.PlotPosY, t.PlotWidth, t.PlotHeight));
  if (t.CastInclude) {
    const int n = std::min<qsizetype>(c.cast.size(), std::max(0, t.CastMemberDisplayCount));
    const int step = int(t.castFont.FontSize * 1.5);
    for (int i = 0; i < n; ++i) DrawTextAt(p, c.cast[i], t.castFont, t.CastPosX, t.CastPosY + i * step);
  }
  text(ttDirector);
  text(ttWriter);
  text(ttReleaseDate);

  if (c.labelPanels) {
    TemplateFont label;
    label.FontColor = 0xFFFFFF;
    label.FontBGColor = 0;
    label.FontSize = 30;
    for (int n = 1; n <= kPanelCount; ++n) {
      TemplatePanel read;
      if (ParsePanel(t.Panel(n), &read) != PanelParse::Ok) continue;
      const TemplatePanel panel = SanePanel(read, PanelKey(n));
      DrawIconCaption(p, PanelKey(n), label, QRect(panel.PosX, panel.PosY, panel.Width, 0));
    }
  }
  return canvas;
}

// The text with its line breaks as blanks: the plot is drawn as running text.
QString OneLine(const QString& s) {
  QString r = s;
  r.replace(QLatin1String("\r\n"), QLatin1String(" "));
  r.replace(u'\r', u' ').replace(u'\n', u' ');
  return r;
}

bool IsBreakChar(QChar c) { return c == u' ' || c == u'.' || c == u',' || c == u'-' || c == u'&'; }
bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// The plot read chunk by chunk as running text: a chunk runs up to and
// including the next break character (the rest of the text when there is
// none), and a line end counts as a blank.
class ChunkReader {
 public:
  explicit ChunkReader(const QString& s) : s_(s) {}
  bool AtEnd() const { return pos_ >= s_.size(); }
  // Whether only blanks and control characters are left.
  bool RestIsBlank() {
    qsizetype i = std::max(blankFrom_, pos_);
    while (i < s_.size() && s_[i].unicode() <= 32) ++i;
    blankFrom_ = i;
    return i >= s_.size();
  }
  // The next chunk, and how many characters of the text it takes.
  QString Peek(qsizetype* taken) const {
    qsizetype i = pos_;
    while (i < s_.size() && !IsBreakChar(s_[i]) && !IsLineEnd(s_[i])) ++i;
    if (i == s_.size()) {
      *taken = i - pos_;
      return s_.mid(pos_);
    }
    QString chunk = s_.mid(pos_, i - pos_ + 1);
    qsizetype end = i + 1;
    if (IsLineEnd(s_[i])) {
      chunk.back() = u' ';
      if (s_[i] == u'\r' && end < s_.size() && s_[end] == u'\n') ++end;
    }
    *taken = end - pos_;
    return chunk;
  }
  void Skip(qsizetype n) { pos_ += n; }

 private:
  const QString& s_;
  qsizetype pos_ = 0;
  qsizetype blankFrom_ = 0;  // the characters from pos_ up to here are known blanks
};

// Whether the plot is one line: it fits the width, or has no break character.
// A text too long to lay out is measured by its first part, which is already
// far wider than any box when it is made of visible characters.
bool PlotIsOneLine(const QString& text, const QFontMetrics& fm, int w) {
  if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return IsBreakChar(c) || IsLineEnd(c); })) return true;
  constexpr qsizetype kMeasured = 4 * kMaxDrawnLineChars;
  const QString measured = text.size() <= kMeasured ? text : text.left(kMeasured);
  return fm.horizontalAdvance(OneLine(measured)) <= w;
}

}  // namespace

AboutImageTemplate SaneTemplate(const AboutImageTemplate& given, QStringList* notes) {
  AboutImageTemplate t = given;
  ForEachTemplateKey(t, [notes](const QString& key, auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>) {
      if (key.endsWith(QLatin1String("PosX")) || key.endsWith(QLatin1String("PosY")))
        value = Clamped(value, -kMaxTemplatePosition, kMaxTemplatePosition, key, notes);
      else if (key.endsWith(QLatin1String("Width")) || key.endsWith(QLatin1String("Height")))
        value = Clamped(value, 0, kMaxTemplateSize, key, notes);
      else if (key.endsWith(QLatin1String("FontSize")))
        value = Clamped(value, 0, kMaxTemplateFontSize, key, notes);
      else if (key == QLatin1String("CastMemberDisplayCount"))
        value = Clamped(value, 0, kMaxTemplateCastLines, key, notes);
    }
  });
  return t;
}

TemplatePanel SanePanel(const TemplatePanel& given, const QString& name, QStringList* notes) {
  TemplatePanel p = given;
  const QString key = name + u' ';
  p.PosX = Clamped(p.PosX, -kMaxTemplatePosition, kMaxTemplatePosition, key + QLatin1String("PosX"), notes);
  p.PosY = Clamped(p.PosY, -kMaxTemplatePosition, kMaxTemplatePosition, key + QLatin1String("PosY"), notes);
  p.Width = Clamped(p.Width, 0, kMaxTemplateSize, key + QLatin1String("Width"), notes);
  p.Height = Clamped(p.Height, 0, kMaxTemplateSize, key + QLatin1String("Height"), notes);
  p.BorderWidth = Clamped(p.BorderWidth, 0, kMaxTemplateSize, key + QLatin1String("BorderWidth"), notes);
  p.Radius = Clamped(p.Radius, 0, kMaxTemplateSize, key + QLatin1String("Radius"), notes);
  return p;
}

QSize AboutCanvasSize(int aspect) {
  switch (aspect) {
    case taAspect4_3:
      return {768, 576};
    case taAspect16_10:
      return {1920, 1200};
    default:
      return {1920, 1080};
  }
}

int AboutPreviewWidth(int aspect) {
  switch (aspect) {
    case taAspect4_3:
      return 224;
    case taAspect16_10:
      return 269;
    default:
      return 299;
  }
}

QFont TemplateQFont(const QString& name, int sizePt, int style) {
  QFont f(name);
  f.setPixelSize(std::max(1, qRound(sizePt * 96.0 / 72.0)));
  f.setBold(style & 1);
  f.setItalic(style & 2);
  f.setUnderline(style & 4);
  f.setStrikeOut(style & 8);
  return f;
}

QColor ColourFromNumber(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

int NumberFromColour(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QRect TextBox(const QString& text, const TemplateFont& font, int left, int top) {
  const QFontMetrics fm(TemplateQFont(font.FontName, font.FontSize, font.FontStyle));
  return QRect(left, top, fm.horizontalAdvance(text), fm.height());
}

QString RuntimeCaption(const QString& runtime) {
  const qsizetype p = runtime.toLower().indexOf(QLatin1String("min")) + 1;  // 0 when absent
  return txt::Trim(FirstChars(runtime, p + 3));
}

QString MPAACaption(const QString& mpaa) {
  const qsizetype p = mpaa.toUpper().indexOf(QLatin1String("RATED")) + 1;
  QString r = p < 1 ? txt::Trim(mpaa.left(5)) : txt::Trim(mpaa.mid(p + 4, 10));
  const qsizetype blank = r.indexOf(u' ');
  if (blank >= 0) r = txt::Trim(r.left(blank));
  return r;
}

QStringList WrapPlotLines(const QString& plot, const QFont& font, int w, int h, int maxLines) {
  const QFontMetrics fm(font);
  const int th = fm.height();
  if (PlotIsOneLine(plot, fm, w)) return {DrawnLine(OneLine(DrawnLine(plot)))};

  // Lines whose top is at or below the box's bottom are not drawn: they are not made either.
  qint64 wanted = h <= 0 ? 0 : th <= 0 ? qint64(h) : (qint64(h) + th - 1) / th;
  if (maxLines >= 0) wanted = std::min<qint64>(wanted, maxLines);

  // The line is measured whole only near the box's edge: far from it, the sum of its
  // chunks' widths decides (joining chunks changes a width by far less than the slack).
  // A tiny font of characters without width keeps every chunk near the edge: a budget
  // on the characters measured whole keeps such a plot from taking minutes.
  const int slack = std::max(16, 2 * fm.maxWidth());
  qint64 wholeBudget = 1024 * 1024;
  QStringList shown;
  ChunkReader rest(plot);
  while (shown.size() < wanted && !rest.RestIsBlank() && wholeBudget > 0) {
    QString line;
    qint64 lineWidth = 0;  // the sum of the chunks' widths
    while (!rest.RestIsBlank()) {
      qsizetype taken = 0;
      const QString chunk = rest.Peek(&taken);
      // A line longer than any picture shows ends where it is, unmeasured.
      const bool tooLong = line.size() + chunk.size() > kMaxDrawnLineChars;
      const int chunkWidth = tooLong ? 0 : fm.horizontalAdvance(chunk);
      bool wide = false;
      if (!tooLong && lineWidth + chunkWidth + slack > w) {
        wholeBudget -= line.size() + chunk.size();
        wide = fm.horizontalAdvance(line + chunk) > w;
      }
      if (tooLong || wide || wholeBudget <= 0) {
        // A chunk wider than the box goes on a line of its own, so wrapping always ends.
        if (line.isEmpty()) {
          line = DrawnLine(chunk);
          rest.Skip(taken);
        }
        break;
      }
      line += chunk;
      lineWidth += chunkWidth;
      rest.Skip(taken);
    }
    line = txt::Trim(line);
    const qsizetype i = shown.size();
    if (qint64(th) * (i + 1) >= h) {  // its bottom reaches the box's bottom
      const qsizetype blank = line.lastIndexOf(u' ');
      if (blank >= 0) line = txt::Trim(line.left(blank));
      line += QLatin1String(" ...");
    }
    shown << line;
  }
  return shown;
}

QImage ReadTemplateJpeg(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.isFile()) return {};  // a pipe or device would block or never end
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  if (reader.format() != "jpeg") return {};
  const QSize size = reader.size();
  if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels) return {};
  QImage img;
  if (!reader.read(&img)) return {};
  return img;
}

// The built-in pictures are decoded once: a batch draws them for every movie, and the
// full-size background alone costs more to decode than the rest of a drawing's pictures.
QImage BuiltInIcon(int field) {
  static const std::array<QImage, tiIconCount> icons = [] {
    const char* names[tiIconCount] = {"runtime", "year", "mpaa", "rating"};
    std::array<QImage, tiIconCount> loaded;
    for (int i = 0; i < tiIconCount; ++i)
      loaded[i] = QImage(QStringLiteral(":/aboutimages/icon-%1.png").arg(QLatin1String(names[i])));
    return loaded;
  }();
  if (field < 0 || field >= tiIconCount) return {};
  return icons[field];
}

QImage BuiltInBackground(int aspect) {
  static const std::array<QImage, 3> backgrounds = [] {
    std::array<QImage, 3> loaded;
    for (int a = 0; a < 3; ++a) {
      const QSize size = AboutCanvasSize(a);
      loaded[a] = QImage(QStringLiteral(":/aboutimages/background-%1x%2.jpg").arg(size.width()).arg(size.height()));
    }
    return loaded;
  }();
  const QSize size = AboutCanvasSize(aspect);
  for (const QImage& b : backgrounds)
    if (b.size() == size) return b;
  return QImage(QStringLiteral(":/aboutimages/background-%1x%2.jpg").arg(size.width()).arg(size.height()));
}

QImage SamplePoster() { return QImage(QStringLiteral(":/aboutimages/sample-poster.jpg")); }

QImage DrawAboutImage(const AboutImageTemplate& t, const AboutMovieText& movie, const QImage& poster,
                      const QImage& quad, bool cropQuad, const AboutDrawOptions& options, AboutDrawReport* report) {
  AboutContent c;
  c.poster = poster;
  c.captions = {RuntimeCaption(movie.Runtime), movie.Year, MPAACaption(movie.MPAA), movie.Rating};
  c.texts[ttTitle] = movie.Title;  // drawn even when empty
  if (!IsBlank(movie.Genre)) c.texts[ttGenre] = QStringLiteral("(") + movie.Genre + QStringLiteral(")");
  c.texts[ttTagline] = movie.Tagline;
  if (!IsBlank(movie.Director)) c.texts[ttDirector] = QStringLiteral("Director: ") + movie.Director;
  if (!IsBlank(movie.Writer)) c.texts[ttWriter] = QStringLiteral("Writer: ") + movie.Writer;
  if (!IsBlank(movie.ReleaseDate)) c.texts[ttReleaseDate] = QStringLiteral("Release date: ") + movie.ReleaseDate;
  c.plot = movie.Plot;
  c.cast = movie.Cast;
  return Compose(t, c, quad, cropQuad, options.useQuadBackground, report);
}

QImage DrawTemplateSample(const AboutImageTemplate& t, AboutDrawReport* report) {
  AboutContent c;
  c.poster = SamplePoster();
  c.captions = {QStringLiteral("Runtime"), QStringLiteral("Year"), QStringLiteral("MPAA"), QStringLiteral("Rating")};
  c.texts = {QStringLiteral("Title Title Title Title"),
             QStringLiteral("Genre Genre Genre Genre"),
             QStringLiteral("Tagline Tagline Tagline Tagline"),
             QStringLiteral("Director Director Director"),
             QStringLiteral("Writer Writer Writer"),
             QStringLiteral("Release date Release date")};
  c.plot = QStringLiteral("Plot") + QStringLiteral(" Plot").repeated(1001);
  const int castLines = std::clamp(t.CastMemberDisplayCount, 0, kMaxTemplateCastLines);
  for (int n = 1; n <= castLines; ++n) c.cast << QStringLiteral("Cast member %1").arg(n);
  c.labelPanels = true;
  return Compose(t, c, QImage(), false, false, report);
}
