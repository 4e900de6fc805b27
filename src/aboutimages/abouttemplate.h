#pragma once
// About-image templates: where each element of a movie's About image goes,
// how big it is and how its text looks. A template is an INI file
// "<name>.ait" in the home folder's AboutImageTemplates folder with one
// section [AboutImage]; the key of every field is the field prefix (Poster,
// Runtime, Title, ...) followed by the field name used here.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/fileops.h"

// The colour number that means "no colour": a transparent text background,
// or an icon drawn without a transparent colour.
constexpr int kNoColour = 0x1FFFFFFF;
constexpr int kPanelCount = 50;

// The built-in template: always first in the list, and normally without a file.
inline constexpr const char* kBuiltInTemplate = "Default 16_9 Aspect Ratio";

struct TemplateFont {
  QString FontName = QStringLiteral("Arial");
  int FontColor = 16777215;
  int FontBGColor = kNoColour;
  int FontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  int FontSize = 20;  // points
  bool operator==(const TemplateFont&) const = default;
};

// Runtime, Year, MPAA and Rating: an icon with a caption underneath.
struct TemplateIcon {
  bool Include = true;
  QString Image;  // a JPEG file; empty or missing: the built-in icon
  int ImageWidth = 100;
  int ImageHeight = 100;
  int ImagePosX = 0;
  int ImagePosY = 140;
  TemplateFont font;
  bool KeepAspect = true;
  int TransColor = 0;  // kNoColour: drawn opaque
  bool operator==(const TemplateIcon&) const = default;
};

// Title, Genre, Tagline, Director, Writer and ReleaseDate: one line of text.
struct TemplateText {
  bool Include = true;
  int PosX = 0;
  int PosY = 0;
  TemplateFont font;
  bool operator==(const TemplateText&) const = default;
};

enum TemplateIconField { tiRuntime, tiYear, tiMPAA, tiRating, tiIconCount };
enum TemplateTextField { ttTitle, ttGenre, ttTagline, ttDirector, ttWriter, ttReleaseDate, ttTextCount };
enum TemplateAspect { taAspect4_3, taAspect16_9, taAspect16_10 };

// The key prefixes of the icon and text fields, in the order above.
const std::array<QString, tiIconCount>& IconFieldNames();
const std::array<QString, ttTextCount>& TextFieldNames();

struct AboutImageTemplate {
  AboutImageTemplate();  // the built-in 16:9 layout

  bool PosterInclude = true;
  int PosterWidth = 350;
  int PosterHeight = 510;
  int PosterPosX = 50;
  int PosterPosY = 230;
  bool PosterKeepAspect = true;

  std::array<TemplateIcon, tiIconCount> icons;
  std::array<TemplateText, ttTextCount> texts;

  bool PlotInclude = true;
  int PlotWidth = 1420;
  int PlotHeight = 350;
  int PlotPosX = 450;
  int PlotPosY = 450;
  TemplateFont plotFont;

  bool CastInclude = true;
  int CastPosX = 80;
  int CastPosY = 820;
  TemplateFont castFont;
  int CastMemberDisplayCount = 5;

  QString BackgroundImage_4_3;
  QString BackgroundImage_16_9;
  QString BackgroundImage_16_10;
  int BackGroundAspect = taAspect16_9;  // 0 4:3, 1 16:9, 2 16:10
  int BackGroundColour = 0;
  bool BackGroundUseSolidColour = false;

  // Panel01 .. Panel50 as stored; Panel(n) is 1-based.
  std::array<QString, kPanelCount> Panels;
  QString& Panel(int n) { return Panels[size_t(n - 1)]; }
  const QString& Panel(int n) const { return Panels[size_t(n - 1)]; }

  // The background picture path of an aspect ratio (0, 1, 2).
  QString& BackgroundImage(int aspect);
  const QString& BackgroundImage(int aspect) const;

  bool operator==(const AboutImageTemplate&) const = default;
};

// Calls f(key, value) for every key of a template in the order of the 4:3
// default file: value is a bool&, int& or QString& (const for a const template).
template <class Template, class F>
void ForEachTemplateKey(Template& t, F&& f);

// The file of the template named name.
QString TemplateFilePath(const QString& templateDir, const QString& name);

// Reads a template file; a missing file or missing key gives the built-in
// value, a value that is not an integer counts as missing, "0x" starts a
// hexadecimal number. PlotWidth defaults to 1920 - 3 x PosterPosX - PosterWidth
// of the values read. Encoding: ISO-8859-1 unless the file has a UTF-8
// byte-order mark or is valid UTF-8.
AboutImageTemplate LoadAboutTemplate(const QString& path);
// The same from the bytes of a template file: one pass over the text, keeping
// only the values of known keys, so time and memory grow linearly with the input.
AboutImageTemplate ParseAboutTemplate(const QByteArray& bytes);

// Writes every key; keys already in the file are replaced where they stand,
// a new file gets them in the order of the 4:3 default file.
Result SaveAboutTemplate(const AboutImageTemplate& t, const QString& path);

// The templates offered in the list: the built-in one first, then the *.ait
// files of the folder (a file of the built-in name is not listed twice).
QStringList ListAboutTemplates(const QString& templateDir);

// A name typed for a new template: illegal file-name characters removed,
// trimmed, at most 50 characters. Empty when nothing usable is left.
QString CleanTemplateName(const QString& typed);

// Whether a template may be deleted (names beginning "default" are protected).
bool IsProtectedTemplate(const QString& name);

// One panel entry: "Include|PosX|PosY|Width|Height|Style|Colour|Opacity|
// BorderColour|BorderWidth|Radius".
struct TemplatePanel {
  enum Style { Fill, Frame, RoundRect, Unknown };
  bool Include = true;
  int PosX = 0, PosY = 0, Width = 0, Height = 0;
  Style style = Fill;
  int Colour = 0, Opacity = 255, BorderColour = 0, BorderWidth = 0, Radius = 0;

  QString ToEntry() const;
  static QString StyleWord(Style s);  // "FILL", "FRAME", "RNDRECT"
};

enum class PanelParse { Empty, NotIncluded, Malformed, Ok };

// Parses an entry. Empty and NotIncluded entries are not drawn; a Malformed
// one (a number that is not an integer, too few fields) is skipped.
PanelParse ParsePanel(const QString& entry, TemplatePanel* panel);

// ---- implementation of the key walk -------------------------------------

template <class Template, class F>
void ForEachTemplateKey(Template& t, F&& f) {
  f(QStringLiteral("PosterInclude"), t.PosterInclude);
  f(QStringLiteral("PosterWidth"), t.PosterWidth);
  f(QStringLiteral("PosterHeight"), t.PosterHeight);
  f(QStringLiteral("PosterPosX"), t.PosterPosX);
  f(QStringLiteral("PosterPosY"), t.PosterPosY);
  f(QStringLiteral("PosterKeepAspect"), t.PosterKeepAspect);
  auto font = [&f](const QString& p, auto& ft) {
    f(p + QStringLiteral("FontName"), ft.FontName);
    f(p + QStringLiteral("FontColor"), ft.FontColor);
    f(p + QStringLiteral("FontBGColor"), ft.FontBGColor);
    f(p + QStringLiteral("FontStyle"), ft.FontStyle);
    f(p + QStringLiteral("FontSize"), ft.FontSize);
  };
  for (int i = 0; i < tiIconCount; ++i) {
    const QString& p = IconFieldNames()[size_t(i)];
    auto& ic = t.icons[size_t(i)];
    f(p + QStringLiteral("Include"), ic.Include);
    f(p + QStringLiteral("Image"), ic.Image);
    f(p + QStringLiteral("ImageWidth"), ic.ImageWidth);
    f(p + QStringLiteral("ImageHeight"), ic.ImageHeight);
    f(p + QStringLiteral("ImagePosX"), ic.ImagePosX);
    f(p + QStringLiteral("ImagePosY"), ic.ImagePosY);
    font(p, ic.font);
    f(p + QStringLiteral("KeepAspect"), ic.KeepAspect);
    f(p + QStringLiteral("TransColor"), ic.TransColor);
  }
  for (int i = 0; i < ttTextCount; ++i) {
    const QString& p = TextFieldNames()[size_t(i)];
    auto& tx = t.texts[size_t(i)];
    f(p + QStringLiteral("Include"), tx.Include);
    f(p + QStringLiteral("PosX"), tx.PosX);
    f(p + QStringLiteral("PosY"), tx.PosY);
    font(p, tx.font);
  }
  f(QStringLiteral("PlotInclude"), t.PlotInclude);
  f(QStringLiteral("PlotWidth"), t.PlotWidth);
  f(QStringLiteral("PlotHeight"), t.PlotHeight);
  f(QStringLiteral("PlotPosX"), t.PlotPosX);
  f(QStringLiteral("PlotPosY"), t.PlotPosY);
  font(QStringLiteral("Plot"), t.plotFont);
  f(QStringLiteral("CastInclude"), t.CastInclude);
  f(QStringLiteral("CastPosX"), t.CastPosX);
  f(QStringLiteral("CastPosY"), t.CastPosY);
  font(QStringLiteral("Cast"), t.castFont);
  f(QStringLiteral("CastMemberDisplayCount"), t.CastMemberDisplayCount);
  f(QStringLiteral("BackgroundImage_4_3"), t.BackgroundImage_4_3);
  f(QStringLiteral("BackgroundImage_16_9"), t.BackgroundImage_16_9);
  f(QStringLiteral("BackgroundImage_16_10"), t.BackgroundImage_16_10);
  f(QStringLiteral("BackGroundAspect"), t.BackGroundAspect);
  f(QStringLiteral("BackGroundColour"), t.BackGroundColour);
  f(QStringLiteral("BackGroundUseSolidColour"), t.BackGroundUseSolidColour);
  for (int n = 1; n <= kPanelCount; ++n) f(QStringLiteral("Panel%1").arg(n, 2, 10, QChar(u'0')), t.Panel(n));
}
