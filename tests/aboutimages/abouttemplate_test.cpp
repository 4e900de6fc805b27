/*
 * Tests how About image templates are read from bytes or files, written back, listed and named.
 * Missing or unreadable values fall back to the built-in layout, and the shipped default files
 * survive a load and save byte for byte. New files get every key in the default order, and
 * Latin-1, UTF-8 and BOM files keep their encoding. The template reader is also held to the
 * settings file reader on the same bytes, and to huge junk input.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "aboutimages/abouttemplate.h"
#include "aboutimages/defaulttemplates.h"
#include "settings/inifile.h"
#include "support/testsupport.h"

namespace {

// Collects keys in file order: for each line with an '=', the text before the first one. Headers
// and blank lines drop out, and a trailing carriage return sits after the '=', so "PlotWidth=1420"
// plus CR still gives "PlotWidth".
QStringList KeyOrder(const QByteArray& fileText) {
  QStringList keys;
  for (const QByteArray& line : fileText.split('\n'))
    if (line.contains('=')) keys << QString::fromLatin1(line.left(line.indexOf('=')));
  return keys;
}

}  // namespace

// A path that does not exist and a file with only the section header both give exactly the
// default-constructed template. The checks below pin a few of its values.
TEST(AboutTemplate, MissingFileAndEmptySectionGiveTheBuiltInLayout) {
  TempHome home;
  const AboutImageTemplate builtIn;
  EXPECT_EQ(LoadAboutTemplate(home.path("none.ait")), builtIn);
  EXPECT_EQ(LoadAboutTemplate(home.WriteFile("empty.ait", "[AboutImage]\r\n")), builtIn);

  EXPECT_EQ(builtIn.PlotWidth, 1420);
  EXPECT_EQ(builtIn.icons[tiMPAA].ImagePosX, 1500);
  EXPECT_EQ(builtIn.icons[tiRating].TransColor, 0);
  EXPECT_EQ(builtIn.texts[ttTitle].font.FontColor, 7376103);
  EXPECT_EQ(builtIn.texts[ttGenre].font.FontStyle, 1);
  EXPECT_EQ(builtIn.texts[ttReleaseDate].PosY, 890);
  EXPECT_EQ(builtIn.castFont.FontBGColor, kNoColour);
  EXPECT_EQ(builtIn.BackGroundAspect, taAspect16_9);
}

TEST(AboutTemplate, ReadsNumbersHexAndBadValuesAsTheFileFormatSays) {
  TempHome home;
  const QString path = home.WriteFile("t.ait",
                                      "[AboutImage]\n"
                                      "PosterPosX=100\n"
                                      "PosterWidth=400\n"
                                      "PosterInclude=2\n"       // any non-zero integer is true
                                      "PosterKeepAspect=yes\n"  // not an integer: default
                                      "TitleFontColor=0x00FF00\n"
                                      "GenreFontBGColor=0x1FFFFFFF\n"
                                      "CastFontSize=twelve\n"
                                      "YearImagePosY= 77 \n"
                                      "MPAAFontName=DejaVu Serif\n"
                                      "Panel07=1|0|610|1920|470|FRAME|0|120|16777215|5|100\n");
  const AboutImageTemplate t = LoadAboutTemplate(path);
  // There is no PlotWidth key, so it is computed from the poster: here 1920 - 300 - 400 = 1220
  // with PosterWidth=400.
  EXPECT_EQ(t.PlotWidth, 1920 - 300 - 400);
  EXPECT_TRUE(t.PosterInclude);
  EXPECT_TRUE(t.PosterKeepAspect);
  EXPECT_EQ(t.texts[ttTitle].font.FontColor, 0xFF00);
  // A hex value wider than 24 bits reads as no colour, while 0x00FF00 above is kept.
  EXPECT_EQ(t.texts[ttGenre].font.FontBGColor, kNoColour);
  EXPECT_EQ(t.castFont.FontSize, 20);
  // Blanks around a value are ignored, while a font name keeps its inner blank.
  EXPECT_EQ(t.icons[tiYear].ImagePosY, 77);
  EXPECT_EQ(t.icons[tiMPAA].font.FontName, "DejaVu Serif");
  EXPECT_EQ(t.Panel(7), "1|0|610|1920|470|FRAME|0|120|16777215|5|100");
  EXPECT_TRUE(t.Panel(1).isEmpty());

  // An explicit PlotWidth wins over the computed one.
  EXPECT_EQ(LoadAboutTemplate(home.WriteFile("w.ait", "[AboutImage]\nPosterPosX=100\nPlotWidth=900\n")).PlotWidth, 900);
}

// WriteDefaultTemplates fills the directory with the shipped templates, which are then read back
// and saved over themselves.
TEST(AboutTemplate, DefaultFilesReadBackAndSaveUnchanged) {
  TempHome home;
  const QString dir = home.path("AboutImageTemplates/");
  ASSERT_TRUE(ForceDirectories(dir));
  ASSERT_TRUE(WriteDefaultTemplates(dir).ok());

  const QString wide = TemplateFilePath(dir, "Default 16_9 Aspect Ratio with 2 Panels");
  const AboutImageTemplate t = LoadAboutTemplate(wide);
  EXPECT_EQ(t.PosterWidth, 420);
  EXPECT_EQ(t.PlotWidth, 1360);
  EXPECT_EQ(t.icons[tiRating].ImagePosX, 1780);
  EXPECT_EQ(t.BackGroundColour, 10485760);
  EXPECT_EQ(t.Panel(2), "1|0|0|1920|180|FRAME|0|120|16777215|5|15");

  // Saving an unchanged template rewrites every key where it stands.
  for (const QString& name :
       {QStringLiteral("Default 4_3 Aspect Ratio"), QStringLiteral("Default 16_9 Aspect Ratio with 2 Panels")}) {
    const QString path = TemplateFilePath(dir, name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // Loads and saves to the same path, then reopens the file. Its bytes must equal those read
    // before, so every key, its place and its line ends are kept.
    ASSERT_TRUE(SaveAboutTemplate(LoadAboutTemplate(path), path).ok());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << name.toStdString();
  }
}

// A default template with one panel and one icon image set is saved to a fresh path. It must carry
// its keys in the order of DefaultTemplate43Text and read back equal to what was saved.
TEST(AboutTemplate, ANewFileGetsEveryKeyInTheOrderOfTheFirstDefaultFile) {
  TempHome home;
  AboutImageTemplate t;
  t.Panel(3) = TemplatePanel{}.ToEntry();
  t.icons[tiYear].Image = "/pics/year.jpg";
  const QString path = home.path("new.ait");
  ASSERT_TRUE(SaveAboutTemplate(t, path).ok());
  EXPECT_EQ(KeyOrder(home.ReadFile("new.ait")), KeyOrder(DefaultTemplate43Text().toLatin1()));
  EXPECT_EQ(LoadAboutTemplate(path), t);
  EXPECT_TRUE(home.ReadFile("new.ait").startsWith("[AboutImage]"));
}

TEST(AboutTemplate, EncodingsReadAndWriteBackUnchanged) {
  TempHome home;
  struct Case {
    const char* name;
    QByteArray bytes;
    QString expected;
  };
  const QString amelie = QStringLiteral("/films/Am\u00e9lie/bg.jpg");
  // The same path in three encodings: single-byte, UTF-8, and UTF-8 behind a byte order mark. Each
  // must read to the same text and survive a save and reload.
  const Case cases[] = {
      {"latin1", QByteArray("[AboutImage]\r\nBackgroundImage_16_9=/films/Am\xe9lie/bg.jpg\r\n"), amelie},
      {"utf8", QByteArray("[AboutImage]\r\nBackgroundImage_16_9=/films/Am\xc3\xa9lie/bg.jpg\r\n"), amelie},
      {"bom", QByteArray("\xEF\xBB\xBF[AboutImage]\r\nBackgroundImage_16_9=/films/Am\xc3\xa9lie/bg.jpg\r\n"), amelie},
  };
  for (const Case& c : cases) {
    const QString path = home.WriteFile(QString("%1.ait").arg(c.name), c.bytes);
    AboutImageTemplate t = LoadAboutTemplate(path);
    EXPECT_EQ(t.BackgroundImage_16_9, c.expected) << c.name;
    ASSERT_TRUE(SaveAboutTemplate(t, path).ok());
    EXPECT_EQ(LoadAboutTemplate(path), t) << c.name;
  }
  // The Latin-1 file stays 8-bit; the BOM is kept.
  EXPECT_TRUE(home.ReadFile("latin1.ait").contains("Am\xe9lie"));
  EXPECT_TRUE(home.ReadFile("bom.ait").startsWith("\xEF\xBB\xBF"));

  // Texts that 8 bits cannot hold, or whose 8-bit bytes would read as UTF-8, are written as UTF-8.
  for (const QString& text :
       {QStringLiteral("/films/\u65e5\u672c/bg.jpg"), QStringLiteral("/films/\u00c3\u00a9/bg.jpg")}) {
    AboutImageTemplate t;
    t.icons[tiRuntime].Image = text;
    const QString path = home.path("wide.ait");
    ASSERT_TRUE(SaveAboutTemplate(t, path).ok());
    EXPECT_EQ(LoadAboutTemplate(path).icons[tiRuntime].Image, text);
  }
}

TEST(AboutTemplate, ListPutsTheBuiltInFirstAndDoesNotRepeatIt) {
  TempHome home;
  EXPECT_EQ(ListAboutTemplates(home.path("nowhere/")), QStringList{kBuiltInTemplate});
  home.WriteFile("AboutImageTemplates/default 16_9 ASPECT ratio.ait", "[AboutImage]\n");
  home.WriteFile("AboutImageTemplates/Mine.ait", "[AboutImage]\n");
  home.WriteFile("AboutImageTemplates/notes.txt", "x");
  home.WriteFile("AboutImageTemplates/.hidden.ait", "x");
  ASSERT_TRUE(ForceDirectories(home.path("AboutImageTemplates/folder.ait")));
  // Only Mine.ait is listed, without its extension. The file named like a default in other letter
  // case, the .txt file, the dot-file and the folder ending in .ait are all left out.
  EXPECT_EQ(ListAboutTemplates(home.path("AboutImageTemplates")), (QStringList{kBuiltInTemplate, "Mine"}));
}

// Names lose ':', '/', '<', '>' and '|', leading blanks, and whatever passes 50 characters. For
// example, 49 letters plus " b" are cut to 50 and the trailing blank is trimmed, leaving the 49
// letters.
TEST(AboutTemplate, NewNamesAreCleanedAndDefaultsProtected) {
  EXPECT_EQ(CleanTemplateName("My:Tem/plate"), "MyTemplate");
  EXPECT_EQ(CleanTemplateName("  " + QString(60, 'x')), QString(50, 'x'));
  EXPECT_EQ(CleanTemplateName(QString(49, 'a') + " b"), QString(49, 'a'));
  EXPECT_EQ(CleanTemplateName("<>|"), "");
  // Any name starting with Default, in any letter case, is protected; the word anywhere else does
  // not count.
  EXPECT_TRUE(IsProtectedTemplate("Default-mine"));
  EXPECT_TRUE(IsProtectedTemplate("DEFAULT 16_9 Aspect Ratio"));
  EXPECT_FALSE(IsProtectedTemplate("My default"));
}

TEST(AboutTemplate, PanelEntries) {
  struct Case {
    const char* entry;
    PanelParse result;
  };
  const Case cases[] = {
      {"", PanelParse::Empty},
      {"   ", PanelParse::Empty},
      {"0|0|610|1920|470|FRAME|0|120|16777215|5|100", PanelParse::NotIncluded},
      {"1 |0|610|1920|470|FRAME|0|120|16777215|5|100", PanelParse::NotIncluded},
      {"1|0|610|1920|470|FRAME|0|120|16777215|5|100", PanelParse::Ok},
      {"1|0|6x0|1920|470|FRAME|0|120|16777215|5|100", PanelParse::Malformed},
      {"1|0|610|1920|470|FRAME|0|120|16777215|5", PanelParse::Malformed},
      {"1|0|610|1920|470|FRAME|0|120|16777215|5|10|0", PanelParse::Malformed},  // the radius is "10|0"
  };
  // A first field other than exactly 1, even "1 ", means not included. A field that is not a
  // number, or a wrong field count, is malformed; the extra '|' in the last case stays inside the
  // radius field.
  for (const Case& c : cases) EXPECT_EQ(ParsePanel(c.entry, nullptr), c.result) << c.entry;

  TemplatePanel p;
  // Style names match in any letter case and are written back in upper case. An unknown style
  // still parses, as Unknown.
  ASSERT_EQ(ParsePanel("1|5|6|7|8|rndRect|255|64|65280|3|40", &p), PanelParse::Ok);
  EXPECT_EQ(p.style, TemplatePanel::RoundRect);
  EXPECT_EQ(p.Opacity, 64);
  EXPECT_EQ(p.Radius, 40);
  EXPECT_EQ(p.ToEntry(), "1|5|6|7|8|RNDRECT|255|64|65280|3|40");
  ASSERT_EQ(ParsePanel("1|5|6|7|8|STAR|255|64|65280|3|40", &p), PanelParse::Ok);
  EXPECT_EQ(p.style, TemplatePanel::Unknown);
}

TEST(AboutTemplate, BytesAreReadAsTheSettingsFileReaderReadsThem) {
  // The template reader is its own single pass; what it finds must be what the
  // file writer (the settings file reader) sees in the same bytes.
  TempHome home;
  struct Case {
    const char* name;
    QByteArray bytes;
    int posterPosX;
  };
  // The cases expecting 50 rely on the built-in PosterPosX being 50, the same default the settings
  // reader is given below.
  const Case cases[] = {
      {"any letter case", "[aboutIMAGE]\nposterposx=7\n", 7},
      {"the first of a repeated key", "[AboutImage]\nPosterPosX=7\nPosterPosX=8\n", 7},
      {"the first of a repeated section", "[AboutImage]\nPosterPosX=7\n[AboutImage]\nPosterPosX=8\n", 7},
      {"a repeated section adds nothing", "[AboutImage]\n[Other]\nx=1\n[ABOUTIMAGE]\nPosterPosX=8\n", 50},
      {"keys before any section", "PosterPosX=7\n[AboutImage]\n", 50},
      {"keys of another section", "[Other]\nPosterPosX=7\n[ AboutImage ]\nPosterPosY=1\n", 50},
      {"CR line ends", "[AboutImage]\rPosterPosX=7\r", 7},
      {"blanks around header, key and value", "  [AboutImage]  \r\n \tPosterPosX  = 7 \r\n", 7},
      {"no line end at the end", "[AboutImage]\r\nPosterPosX=0x10", 16},
      {"a comment", "[AboutImage]\n;PosterPosX=7\n", 50},
      {"no key name", "[AboutImage]\n=7\n", 50},
      {"a header without its bracket", "[AboutImage\nPosterPosX=7\n", 50},
      {"a header with text after it", "[AboutImage] old\nPosterPosX=7\n", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AboutImageTemplate t = ParseAboutTemplate(c.bytes);
    EXPECT_EQ(t.PosterPosX, c.posterPosX);
    const QString path = home.WriteFile("case.ait", c.bytes);
    // All three readers must agree on each case: the template parser on the bytes, IniFile reading
    // the file as Latin-1 unless it is UTF-8, and LoadAboutTemplate on the same file.
    EXPECT_EQ(IniFile(path, IniFile::Encoding::Latin1UnlessUtf8).ReadInteger("AboutImage", "PosterPosX", 50),
              c.posterPosX);
    EXPECT_EQ(LoadAboutTemplate(path), t);
  }
}

// Megabytes of newlines, brackets, equals signs, empty keys, key names without values, and 0xFF
// bytes after a byte order mark must all finish and give the built-in layout.
TEST(AboutTemplate, JunkOfAnySizeReadsAsTheBuiltInLayout) {
  const AboutImageTemplate builtIn;
  const QByteArray junk[] = {
      QByteArray(1 << 22, '\n'),
      QByteArray(1 << 22, '['),
      QByteArray(1 << 22, '='),
      "[AboutImage]\n" + QByteArray("=\r").repeated(1 << 21),
      "[AboutImage]\n" + QByteArray("PosterPosX", 10).repeated(1 << 18),
      QByteArray("\xEF\xBB\xBF") + QByteArray(1 << 20, '\xFF'),
  };
  // A failing case prints only its first 20 bytes.
  for (const QByteArray& bytes : junk) EXPECT_EQ(ParseAboutTemplate(bytes), builtIn) << bytes.left(20).toStdString();
  // A megabyte of panel text is kept as it is.
  const QByteArray panel = "1|0|0|10|10|FILL|0|0|0|0|" + QByteArray(1 << 20, '7');
  // A valid panel entry with a megabyte-long last field is stored exactly as read, not cut.
  EXPECT_EQ(ParseAboutTemplate("[AboutImage]\nPanel01=" + panel + "\n").Panel(1), QString::fromLatin1(panel));
}
