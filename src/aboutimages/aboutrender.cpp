#include "aboutimages/aboutrender.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>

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
void DrawTextAt(QPainter& p, const QString& text, const TemplateFont& f, int left, int top) {
  SetTextFont(p, f);
  const QFontMetrics fm = p.fontMetrics();
  if (f.FontBGColor != kNoColour)
    p.fillRect(QRect(left, top, fm.horizontalAdvance(text), fm.height()), ColourFromNumber(f.FontBGColor));
  p.drawText(left, top + fm.ascent(), text);
}

// A caption centred under a box, a seventh of its height below it.
void DrawIconCaption(QPainter& p, const QString& text, const TemplateFont& f, const QRect& box) {
  SetTextFont(p, f);
  const QFontMetrics fm = p.fontMetrics();
  const int tw = fm.horizontalAdvance(text), th = fm.height();
  DrawTextAt(p, text, f, box.left() + box.width() / 2 - tw / 2, box.top() + box.height() + th / 7);
}

void DrawWrappedText(QPainter& p, const QString& text, const TemplateFont& f, const QRect& box) {
  const QFont font = TemplateQFont(f.FontName, f.FontSize, f.FontStyle);
  const QStringList lines = WrapPlotLines(text, font, box.width(), box.height());
  const int th = QFontMetrics(font).height();
  for (int i = 0; i < lines.size(); ++i) DrawTextAt(p, lines[i], f, box.left(), box.top() + th * i);
}

// The panel shape on a black working bitmap.
QImage PanelBitmap(const TemplatePanel& panel) {
  QImage work(panel.Width, panel.Height, QImage::Format_RGB32);
  work.fill(Qt::black);
  const QColor inner = ColourFromNumber(panel.Colour);
  const QColor border = ColourFromNumber(panel.BorderColour);
  const int w = panel.Width, h = panel.Height;
  if (panel.style == TemplatePanel::Fill) {
    work.fill(inner);
  } else if (panel.style == TemplatePanel::Frame) {
    // The frame line is centred on the bitmap's edge, so half of it (the
    // middle pixel included) lies inside.
    work.fill(panel.BorderWidth > 0 ? border : inner);
    const int inside = panel.BorderWidth > 0 ? panel.BorderWidth / 2 + panel.BorderWidth % 2 : 0;
    if (w > 2 * inside && h > 2 * inside) {
      QPainter p(&work);
      p.fillRect(inside, inside, w - 2 * inside, h - 2 * inside, inner);
    }
  } else {
    QPainter p(&work);
    p.setRenderHint(QPainter::Antialiasing, true);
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

void DrawPanels(QImage& canvas, const AboutImageTemplate& t, AboutDrawReport* report) {
  for (int n = 1; n <= kPanelCount; ++n) {
    TemplatePanel panel;
    const PanelParse parsed = ParsePanel(t.Panel(n), &panel);
    if (parsed == PanelParse::Malformed && report)
      report->skippedPanels << QStringLiteral("Panel%1").arg(n, 2, 10, QChar(u'0'));
    if (parsed != PanelParse::Ok || panel.style == TemplatePanel::Unknown) continue;
    if (panel.Width <= 0 || panel.Height <= 0) continue;
    // Only the part on the canvas matters; the shape is drawn at full size so
    // its frame stays at the panel's edges.
    if (!QRect(panel.PosX, panel.PosY, panel.Width, panel.Height).intersects(canvas.rect())) continue;
    if (qint64(panel.Width) * panel.Height > kMaxPicturePixels) continue;
    BlendOnto(canvas, PanelBitmap(panel), panel.PosX, panel.PosY, panel.Opacity);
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

QImage Compose(const AboutImageTemplate& t, const AboutContent& c, const QImage& quad, bool cropQuad, bool useQuad,
               AboutDrawReport* report) {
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
      TemplatePanel panel;
      if (ParsePanel(t.Panel(n), &panel) != PanelParse::Ok) continue;
      DrawIconCaption(p, QStringLiteral("Panel%1").arg(n, 2, 10, QChar(u'0')), label,
                      QRect(panel.PosX, panel.PosY, panel.Width, 0));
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

// The prefix up to and including the first break character, or all of s.
QString NextWordChunk(const QString& s) {
  for (qsizetype i = 0; i < s.size(); ++i)
    if (IsBreakChar(s[i])) return s.left(i + 1);
  return s;
}

}  // namespace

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

QStringList WrapPlotLines(const QString& plot, const QFont& font, int w, int h) {
  const QString text = OneLine(plot);
  const QFontMetrics fm(font);
  const int th = fm.height();
  if (fm.horizontalAdvance(text) <= w || std::none_of(text.cbegin(), text.cend(), IsBreakChar)) return {text};

  QStringList built;
  QString rest = text;
  while (!IsBlank(rest)) {
    QString line;
    while (!IsBlank(rest)) {
      const QString chunk = NextWordChunk(rest);
      if (fm.horizontalAdvance(line + chunk) > w) {
        // A chunk wider than the box goes on a line of its own, so wrapping always ends.
        if (line.isEmpty()) {
          line = chunk;
          rest.remove(0, chunk.size());
        }
        break;
      }
      line += chunk;
      rest.remove(0, chunk.size());
    }
    built << txt::Trim(line);
  }

  QStringList shown;
  for (int i = 0; i < built.size(); ++i) {
    if (qint64(th) * i >= h) break;  // its top is at or below the box's bottom
    QString line = built[i];
    if (qint64(th) * (i + 1) >= h) {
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
  for (int n = 1; n <= t.CastMemberDisplayCount; ++n) c.cast << QStringLiteral("Cast member %1").arg(n);
  c.labelPanels = true;
  return Compose(t, c, QImage(), false, false, report);
}
