/*
 * Holds the window-free logic of the about-image template designer. A designer field is an index
 * into DesignerFieldNames and the DesignerField enum. IconOfField and TextOfField map it to an
 * icon slot or a text slot, and every accessor below branches on those two results first, then on
 * the fields that have their own keys: poster, plot, cast, background and panels. HitTestSample
 * turns a click into a field, and the getter and setter functions read or write that field's keys
 * in an AboutImageTemplate. RestoreField copies one field back from a saved template.
 */
#include "aboutimages/aboutdesigner.h"

#include <QRect>

#include "aboutimages/aboutrender.h"
#include "core/textrules.h"

namespace {

// Edges belong to the box.
bool Inside(const QRect& r, int x, int y) {
  // The right and bottom edges are at left+width and top+height, one pixel beyond QRect::right().
  // A box at (10,10) of size 5x5 takes x from 10 to 15.
  return x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height();
}

// QRandomGenerator::bounded needs a positive bound, so k <= 0 gives 0. Otherwise the result is in
// [0, k).
int Random(QRandomGenerator& rng, int k) { return k <= 0 ? 0 : int(rng.bounded(k)); }

}  // namespace

const QStringList& DesignerFieldNames() {
  // The position of each name equals its DesignerField value, so an index into this list is a
  // field.
  static const QStringList names{"Background",  "Panel(s)",  "Poster",     "Runtime Image", "Runtime Text",
                                 "Year Image",  "Year Text", "MPAA Image", "MPAA Text",     "Rating Image",
                                 "Rating Text", "Title",     "Genre",      "Tagline",       "Plot",
                                 "Cast",        "Director",  "Writer",     "Release Date"};
  return names;
}

int DesignerFieldOf(const QString& entry) {
  const QString lower = txt::LowerAscii(entry);
  const QStringList& names = DesignerFieldNames();
  // Matching is by substring, and the first name found in list order wins. "My Runtime Image"
  // matches "Runtime Image" at index 3 before "Runtime Text" is tried.
  for (int i = 0; i < names.size(); ++i)
    if (lower.contains(txt::LowerAscii(names[i]))) return i;
  return -1;
}

int IconOfField(int field) {
  if (field < dfRuntimeImage || field > dfRatingText) return -1;
  // Fields 3 to 10 pair up as image and text of one icon. For dfMPAAText (8), (8-3)/2 = 2.
  return (field - dfRuntimeImage) / 2;
}

bool IsIconImageField(int field) { return IconOfField(field) >= 0 && (field - dfRuntimeImage) % 2 == 0; }
bool IsIconTextField(int field) { return IconOfField(field) >= 0 && (field - dfRuntimeImage) % 2 == 1; }

// Plot and cast have no text slot and return -1. Their keys are handled by name in the functions
// below.
int TextOfField(int field) {
  switch (field) {
    case dfTitle:
      return ttTitle;
    case dfGenre:
      return ttGenre;
    case dfTagline:
      return ttTagline;
    case dfDirector:
      return ttDirector;
    case dfWriter:
      return ttWriter;
    case dfReleaseDate:
      return ttReleaseDate;
    default:
      return -1;
  }
}

QString FontStyleText(int style) {
  QString s;
  if (style & 1) s += QStringLiteral("Bold, ");
  if (style & 2) s += QStringLiteral("Italic, ");
  if (style & 4) s += QStringLiteral("Underline, ");
  if (style & 8) s += QStringLiteral("Strikeout, ");
  if (s.isEmpty()) return QStringLiteral("Regular");
  // Removes the trailing ", ". Style 5 gives "Bold, Underline". Bits above 8 are ignored.
  s.chop(2);
  return s;
}

// Any aspect other than 4:3 or 16:10 gets the 16:9 width.
int DesignerSampleWidth(int aspect) { return aspect == taAspect4_3 ? 525 : aspect == taAspect16_10 ? 630 : 700; }

QString CurrentDimsText(int aspect) {
  const char* ratio = aspect == taAspect4_3 ? "4:3" : aspect == taAspect16_10 ? "16:10" : "16:9";
  const QSize size = AboutCanvasSize(aspect);
  return QStringLiteral("Current \"About\" Image dimensions (%1): %2 x %3")
      .arg(QLatin1String(ratio))
      .arg(size.width())
      .arg(size.height());
}

QString SampleCaption(int iconField) {
  static const char* captions[tiIconCount] = {"Runtime", "Year", "MPAA", "Rating"};
  // The argument must be an icon index from 0 to tiIconCount-1, as IconOfField returns it.
  return QString::fromLatin1(captions[iconField]);
}

QString SampleText(int textField) {
  static const char* texts[ttTextCount] = {
      "Title Title Title Title",    "Genre Genre Genre Genre", "Tagline Tagline Tagline Tagline",
      "Director Director Director", "Writer Writer Writer",    "Release date Release date"};
  // The argument is indexed by the text slot that TextOfField returns, not by the designer field.
  return QString::fromLatin1(texts[textField]);
}

QString SampleCastLine(int n) { return QStringLiteral("Cast member %1").arg(n); }

SampleHit HitTestSample(const AboutImageTemplate& given, int x, int y) {
  // The boxes as the sample draws them.
  const AboutImageTemplate t = SaneTemplate(given);
  // The first box hit wins, so the order of these tests decides which of two overlapping boxes is
  // selected.
  if (t.PosterInclude && Inside(QRect(t.PosterPosX, t.PosterPosY, t.PosterWidth, t.PosterHeight), x, y))
    return {dfPoster, 0};
  for (int i = 0; i < tiIconCount; ++i) {
    const TemplateIcon& icon = t.icons[size_t(i)];
    if (!icon.Include) continue;
    if (Inside(QRect(icon.ImagePosX, icon.ImagePosY, icon.ImageWidth, icon.ImageHeight), x, y))
      return {dfRuntimeImage + 2 * i, 0};
    const QRect caption = TextBox(SampleCaption(i), icon.font, 0, 0);
    const int tw = caption.width(), th = caption.height();
    // The caption is centred under the image and sits th/7 below it. With an image at x=100 of
    // width 64 and a caption 40 wide, the box starts at x=112.
    const QRect box(icon.ImagePosX + (icon.ImageWidth - tw) / 2, icon.ImagePosY + icon.ImageHeight + th / 7, tw, th);
    if (Inside(box, x, y)) return {dfRuntimeImage + 2 * i + 1, 0};
  }
  auto textHit = [&](int field) {
    const int tf = TextOfField(field);
    const TemplateText& tx = t.texts[size_t(tf)];
    return tx.Include && Inside(TextBox(SampleText(tf), tx.font, tx.PosX, tx.PosY), x, y);
  };
  for (int field : {dfTitle, dfGenre, dfTagline})
    if (textHit(field)) return {field, 0};
  if (t.PlotInclude && Inside(QRect(t.PlotPosX, t.PlotPosY, t.PlotWidth, t.PlotHeight), x, y)) return {dfPlot, 0};
  if (t.CastInclude) {
    const int step = int(t.castFont.FontSize * 1.5);
    for (int n = 1; n <= t.CastMemberDisplayCount; ++n)
      if (Inside(TextBox(SampleCastLine(n), t.castFont, t.CastPosX, t.CastPosY + (n - 1) * step), x, y))
        return {dfCast, 0};
  }
  for (int field : {dfDirector, dfWriter, dfReleaseDate})
    if (textHit(field)) return {field, 0};
  // Panels are tried from the highest number down, so a higher panel wins where panels overlap.
  // Entries that do not parse are skipped.
  for (int n = kPanelCount; n >= 1; --n) {
    TemplatePanel read;
    if (ParsePanel(t.Panel(n), &read) != PanelParse::Ok) continue;
    const TemplatePanel p = SanePanel(read, PanelName(n));
    if (Inside(QRect(p.PosX, p.PosY, p.Width, p.Height), x, y)) return {dfPanels, n};
  }
  const QSize canvas = AboutCanvasSize(t.BackGroundAspect);
  // A click inside the canvas but on no box selects the background. A click outside returns the
  // default hit, field -1.
  if (x >= 0 && x <= canvas.width() && y >= 0 && y <= canvas.height()) return {dfBackground, 0};
  return {};
}

void RestoreField(AboutImageTemplate& work, const AboutImageTemplate& saved, int field) {
  const int icon = IconOfField(field);
  const int text = TextOfField(field);
  // Include is shared by an icon's image and its caption. Restoring either one also restores the
  // other's visibility.
  if (IsIconImageField(field)) {
    TemplateIcon& w = work.icons[size_t(icon)];
    const TemplateIcon& s = saved.icons[size_t(icon)];
    w.Include = s.Include;
    w.ImageWidth = s.ImageWidth;
    w.ImageHeight = s.ImageHeight;
    w.ImagePosX = s.ImagePosX;
    w.ImagePosY = s.ImagePosY;
    w.Image = s.Image;
    w.KeepAspect = s.KeepAspect;
    w.TransColor = s.TransColor;
  } else if (IsIconTextField(field)) {
    // A caption owns only its font, since its place follows the image.
    work.icons[size_t(icon)].Include = saved.icons[size_t(icon)].Include;
    work.icons[size_t(icon)].font = saved.icons[size_t(icon)].font;
  } else if (text >= 0) {
    work.texts[size_t(text)] = saved.texts[size_t(text)];
  } else {
    switch (field) {
      case dfBackground:
        work.BackGroundAspect = saved.BackGroundAspect;
        work.BackGroundUseSolidColour = saved.BackGroundUseSolidColour;
        work.BackGroundColour = saved.BackGroundColour;
        work.BackgroundImage_4_3 = saved.BackgroundImage_4_3;
        work.BackgroundImage_16_9 = saved.BackgroundImage_16_9;
        work.BackgroundImage_16_10 = saved.BackgroundImage_16_10;
        break;
      case dfPanels:
        // All fifty panel entries are restored together.
        work.Panels = saved.Panels;
        break;
      case dfPoster:
        work.PosterInclude = saved.PosterInclude;
        work.PosterPosX = saved.PosterPosX;
        work.PosterPosY = saved.PosterPosY;
        work.PosterWidth = saved.PosterWidth;
        work.PosterHeight = saved.PosterHeight;
        work.PosterKeepAspect = saved.PosterKeepAspect;
        break;
      case dfPlot:
        work.PlotInclude = saved.PlotInclude;
        work.PlotPosX = saved.PlotPosX;
        work.PlotPosY = saved.PlotPosY;
        work.PlotWidth = saved.PlotWidth;
        work.PlotHeight = saved.PlotHeight;
        work.plotFont = saved.plotFont;
        break;
      case dfCast:
        work.CastInclude = saved.CastInclude;
        work.CastPosX = saved.CastPosX;
        work.CastPosY = saved.CastPosY;
        work.castFont = saved.castFont;
        work.CastMemberDisplayCount = saved.CastMemberDisplayCount;
        break;
      default:
        break;
    }
  }
}

// The number is padded to two digits: 7 gives "Panel07".
QString PanelName(int n) { return QStringLiteral("Panel%1").arg(n, 2, 10, QChar(u'0')); }

int LowestFreePanel(const QStringList& names) {
  for (int n = 1; n <= kPanelCount; ++n)
    if (!names.contains(PanelName(n))) return n;
  return 0;
}

QStringList PanelNames(const AboutImageTemplate& t) {
  QStringList names;
  // Any entry that is not blank counts, whether or not it parses as a panel.
  for (int n = 1; n <= kPanelCount; ++n)
    if (!txt::Trim(t.Panel(n)).isEmpty()) names << PanelName(n);
  return names;
}

TemplatePanel NewPanel(QRandomGenerator& rng, int maxX, int maxY) {
  TemplatePanel p;
  p.Include = true;
  p.style = TemplatePanel::Fill;
  p.Colour = 8421504;
  p.Opacity = 128;
  p.BorderColour = 8421504;
  p.BorderWidth = 5;
  p.Radius = 15;
  // PosX lies in [0, 0.8*maxX). With maxX 1000 and PosX 700, Width lies in 50..299, which keeps
  // the right edge inside the canvas.
  p.PosX = Random(rng, int(0.8 * maxX));
  p.PosY = Random(rng, int(0.8 * maxY));
  // When less than 50 pixels remain, the random part is 0 and the size stays at 50.
  p.Width = Random(rng, maxX - p.PosX - 50) + 50;
  p.Height = Random(rng, maxY - p.PosY - 50) + 50;
  return p;
}

FieldGeometry GeometryOf(const AboutImageTemplate& t, int field) {
  FieldGeometry g;
  const int icon = IconOfField(field);
  const int text = TextOfField(field);
  if (IsIconImageField(field)) {
    const TemplateIcon& i = t.icons[size_t(icon)];
    // The members in order are include, x, y, width, height, keepAspect, hasSize, hasKeepAspect,
    // hasPosition, hasFont.
    g = {i.Include, i.ImagePosX, i.ImagePosY, i.ImageWidth, i.ImageHeight, i.KeepAspect, true, true, true, false};
  } else if (IsIconTextField(field)) {
    // A caption reports only include and font, with no position or size of its own.
    g.include = t.icons[size_t(icon)].Include;
    g.hasFont = true;
  } else if (text >= 0) {
    const TemplateText& tx = t.texts[size_t(text)];
    g.include = tx.Include;
    g.x = tx.PosX;
    g.y = tx.PosY;
    g.hasPosition = g.hasFont = true;
  } else if (field == dfPoster) {
    g = {t.PosterInclude,    t.PosterPosX, t.PosterPosY, t.PosterWidth, t.PosterHeight,
         t.PosterKeepAspect, true,         true,         true,          false};
  } else if (field == dfPlot) {
    g = {t.PlotInclude, t.PlotPosX, t.PlotPosY, t.PlotWidth, t.PlotHeight, false, true, false, true, true};
  } else if (field == dfCast) {
    g.include = t.CastInclude;
    g.x = t.CastPosX;
    g.y = t.CastPosY;
    g.hasPosition = g.hasFont = true;
  } else if (field == dfBackground) {
    // Panels fall through with every flag false, since they are edited through their entries and
    // not through these groups.
    g.include = true;
  }
  return g;
}

// Captions, background and panels are ignored here. Their positions are not stored in these keys.
void SetPosition(AboutImageTemplate& t, int field, int x, int y) {
  const int icon = IconOfField(field);
  const int text = TextOfField(field);
  if (IsIconImageField(field)) {
    t.icons[size_t(icon)].ImagePosX = x;
    t.icons[size_t(icon)].ImagePosY = y;
  } else if (text >= 0) {
    t.texts[size_t(text)].PosX = x;
    t.texts[size_t(text)].PosY = y;
  } else if (field == dfPoster) {
    t.PosterPosX = x;
    t.PosterPosY = y;
  } else if (field == dfPlot) {
    t.PlotPosX = x;
    t.PlotPosY = y;
  } else if (field == dfCast) {
    t.CastPosX = x;
    t.CastPosY = y;
  }
}

// Only image icons, the poster and the plot have a size. The keepAspect argument is dropped for
// the plot.
void SetSize(AboutImageTemplate& t, int field, int w, int h, bool keepAspect) {
  if (IsIconImageField(field)) {
    TemplateIcon& i = t.icons[size_t(IconOfField(field))];
    i.ImageWidth = w;
    i.ImageHeight = h;
    i.KeepAspect = keepAspect;
  } else if (field == dfPoster) {
    t.PosterWidth = w;
    t.PosterHeight = h;
    t.PosterKeepAspect = keepAspect;
  } else if (field == dfPlot) {
    t.PlotWidth = w;
    t.PlotHeight = h;
  }
}

void SetInclude(AboutImageTemplate& t, int field, bool include) {
  const int icon = IconOfField(field);
  const int text = TextOfField(field);
  // icon >= 0 covers both the image and the text field of an icon, so both toggle the same flag.
  if (icon >= 0)
    t.icons[size_t(icon)].Include = include;
  else if (text >= 0)
    t.texts[size_t(text)].Include = include;
  else if (field == dfPoster)
    t.PosterInclude = include;
  else if (field == dfPlot)
    t.PlotInclude = include;
  else if (field == dfCast)
    t.CastInclude = include;
}

TemplateFont* FontOf(AboutImageTemplate& t, int field) {
  const int icon = IconOfField(field);
  const int text = TextOfField(field);
  if (IsIconTextField(field)) return &t.icons[size_t(icon)].font;
  if (text >= 0) return &t.texts[size_t(text)].font;
  if (field == dfPlot) return &t.plotFont;
  if (field == dfCast) return &t.castFont;
  return nullptr;
}

const TemplateFont* FontOf(const AboutImageTemplate& t, int field) {
  // The non-const overload only takes an address and writes nothing, so the cast does not modify
  // t. The pointer points into t and is valid only while t lives.
  return FontOf(const_cast<AboutImageTemplate&>(t), field);
}
