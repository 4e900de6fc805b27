/*
 * Builds the text of the two default About-image template files and writes them to disk.
 * BuildTemplate emits one key=value line per setting under an [AboutImage] section, always in the
 * same order: poster, the four icons, six text fields, plot, cast, background, then fifty panel
 * slots. DefaultTemplate43Text and DefaultTemplate169Text fill the numeric arrays it reads from.
 * WriteDefaultTemplates writes the 4:3 file first and attempts the 16:9 file only if the first
 * write succeeded.
 */
#include "aboutimages/defaulttemplates.h"

#include <QStringList>

namespace {

// Shared by the four icons in the order Runtime, Year, MPAA, Rating: one width, height, row and
// font size for all four, with posX[i] giving each icon its own column.
struct IconValues {
  int width, height, posY, fontSize;
  int posX[4];
};

// Placement and font of one text field; color and style are written unchanged as its FontColor and
// FontStyle numbers.
struct TextValues {
  int posX, posY, color, style, size;
};

// Written as the value of every FontBGColor key in both templates, whether the key sits inline or
// in the trailing group.
constexpr const char* kNoColour = "536870911";

// Builds one template file; moveBgColours puts the twelve FontBGColor keys
// after the background keys (the 16:9 file's order).
QString BuildTemplate(const int poster[5], const IconValues& icons, const TextValues texts[6], const int plot[5],
                      const int cast[3], int aspect, int bgColour, bool moveBgColours, const QStringList& panels) {
  // The lines are collected first and joined only at the end, so key order here is exactly the
  // order in the file.
  QStringList l;
  l << "[AboutImage]";
  // poster is read as width, height, X, Y; the include and keep-aspect flags are always 1.
  l << "PosterInclude=1" << QString("PosterWidth=%1").arg(poster[0]) << QString("PosterHeight=%1").arg(poster[1])
    << QString("PosterPosX=%1").arg(poster[2]) << QString("PosterPosY=%1").arg(poster[3]) << "PosterKeepAspect=1";
  const char* iconNames[4] = {"Runtime", "Year", "MPAA", "Rating"};
  for (int i = 0; i < 4; ++i) {
    const QString p = iconNames[i];
    // Image= is left empty, so every icon starts with no picture file; only the column comes from
    // posX[i], the rest is shared.
    l << p + "Include=1" << p + "Image=" << p + QString("ImageWidth=%1").arg(icons.width)
      << p + QString("ImageHeight=%1").arg(icons.height) << p + QString("ImagePosX=%1").arg(icons.posX[i])
      << p + QString("ImagePosY=%1").arg(icons.posY) << p + "FontName=Arial" << p + "FontColor=16777215";
    // Inline placement puts the background-colour key between FontColor and FontStyle of each
    // block; the same test repeats for text, plot and cast.
    if (!moveBgColours) l << p + "FontBGColor=" + kNoColour;
    l << p + "FontStyle=0" << p + QString("FontSize=%1").arg(icons.fontSize) << p + "KeepAspect=1"
      << p + "TransColor=0";
  }
  const char* textNames[6] = {"Title", "Genre", "Tagline", "Director", "Writer", "ReleaseDate"};
  for (int i = 0; i < 6; ++i) {
    const QString p = textNames[i];
    // texts[i] must line up with textNames[i]: entry 0 is Title, entry 5 is ReleaseDate.
    const TextValues& t = texts[i];
    l << p + "Include=1" << p + QString("PosX=%1").arg(t.posX) << p + QString("PosY=%1").arg(t.posY)
      << p + "FontName=Arial" << p + QString("FontColor=%1").arg(t.color);
    if (!moveBgColours) l << p + "FontBGColor=" + kNoColour;
    l << p + QString("FontStyle=%1").arg(t.style) << p + QString("FontSize=%1").arg(t.size);
  }
  // plot is read as width, height, X, Y, then plot[4] as the font size.
  l << "PlotInclude=1" << QString("PlotWidth=%1").arg(plot[0]) << QString("PlotHeight=%1").arg(plot[1])
    << QString("PlotPosX=%1").arg(plot[2]) << QString("PlotPosY=%1").arg(plot[3]) << "PlotFontName=Arial"
    << "PlotFontColor=16777215";
  if (!moveBgColours) l << QString("PlotFontBGColor=") + kNoColour;
  l << "PlotFontStyle=0" << QString("PlotFontSize=%1").arg(plot[4]);
  // cast is read as X, Y and font size; the displayed member count is fixed at 5.
  l << "CastInclude=1" << QString("CastPosX=%1").arg(cast[0]) << QString("CastPosY=%1").arg(cast[1])
    << "CastFontName=Arial"
    << "CastFontColor=16777215";
  if (!moveBgColours) l << QString("CastFontBGColor=") + kNoColour;
  l << "CastFontStyle=0" << QString("CastFontSize=%1").arg(cast[2]) << "CastMemberDisplayCount=5";
  // All three background-image keys are empty, so no picture file is named for any aspect, and the
  // solid-colour flag is off.
  l << "BackgroundImage_4_3="
    << "BackgroundImage_16_9="
    << "BackgroundImage_16_10=" << QString("BackGroundAspect=%1").arg(aspect)
    << QString("BackGroundColour=%1").arg(bgColour) << "BackGroundUseSolidColour=0";
  if (moveBgColours) {
    // The twelve names repeat the four icon names, the six text names, then Plot and Cast,
    // matching the order in which the blocks appeared above.
    for (const char* p : {"Runtime", "Year", "MPAA", "Rating", "Title", "Genre", "Tagline", "Director", "Writer",
                          "ReleaseDate", "Plot", "Cast"})
      l << QString(p) + "FontBGColor=" + kNoColour;
  }
  // Always writes exactly fifty slots, Panel01 to Panel50 (two digits, zero-padded); slots beyond
  // panels.size() get an empty value. With two panels given, Panel01 and Panel02 are filled and
  // Panel03 to Panel50 are empty.
  for (int n = 1; n <= 50; ++n) {
    const QString value = n <= panels.size() ? panels[n - 1] : QString();
    l << QString("Panel%1=").arg(n, 2, 10, QChar('0')) + value;
  }
  // Adding the trailing separator makes every line, including the last, end in CR LF.
  return l.join("\r\n") + "\r\n";
}

}  // namespace

QString DefaultTemplate43Text() {
  const int poster[5] = {170, 250, 35, 50, 1};
  const IconValues icons{70, 70, 40, 12, {260, 390, 520, 630}};
  const TextValues texts[6] = {{240, 160, 7376103, 0, 14}, {240, 185, 16777215, 1, 12}, {240, 210, 16777215, 0, 12},
                               {20, 460, 16777215, 0, 11}, {20, 480, 16777215, 0, 11},  {20, 500, 16777215, 0, 11}};
  const int plot[5] = {510, 280, 240, 245, 12};
  const int cast[3] = {20, 350, 11};
  // Aspect 0 and colour 0, background-colour keys inline, and an empty panel list, so all fifty
  // Panel lines are empty.
  return BuildTemplate(poster, icons, texts, plot, cast, 0, 0, false, {});
}

QString DefaultTemplate169Text() {
  const int poster[5] = {420, 580, 50, 230, 1};
  const IconValues icons{100, 100, 30, 20, {1240, 1420, 1600, 1780}};
  const TextValues texts[6] = {{35, 35, 7376103, 0, 30},   {35, 80, 16777215, 1, 20},  {35, 115, 16777215, 0, 20},
                               {70, 930, 16777215, 0, 20}, {70, 965, 16777215, 0, 20}, {70, 1000, 16777215, 0, 20}};
  const int plot[5] = {1360, 250, 520, 630, 20};
  const int cast[3] = {1200, 900, 20};
  // Aspect 1 with the background-colour keys moved after the background block; the two entries
  // become Panel01 and Panel02.
  return BuildTemplate(poster, icons, texts, plot, cast, 1, 10485760, true,
                       {"1|0|610|1920|470|FRAME|0|120|16777215|5|100", "1|0|0|1920|180|FRAME|0|120|16777215|5|15"});
}

Result WriteDefaultTemplates(const QString& templateDir) {
  // Adds a separator only if one is missing: "C:/t" becomes "C:/t/", while "C:/t/" is used
  // unchanged.
  const QString dir = templateDir.endsWith('/') ? templateDir : templateDir + '/';
  Result r = WriteFileAtomically(dir + "Default 4_3 Aspect Ratio.ait", DefaultTemplate43Text().toLatin1());
  // If the first write fails, its Result is returned and the 16:9 file is not written.
  if (!r.ok()) return r;
  // Every character in both texts is ASCII, so converting to Latin-1 keeps the bytes unchanged.
  return WriteFileAtomically(dir + "Default 16_9 Aspect Ratio with 2 Panels.ait", DefaultTemplate169Text().toLatin1());
}
