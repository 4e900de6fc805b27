#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>

#include "aboutimages/aboutdesigner.h"
#include "aboutimages/aboutrender.h"
#include "aboutimages/defaulttemplates.h"
#include "aboutimages/ui/abouttemplatelist.h"
#include "aboutimages/ui/tfrmaboutimage.h"
#include "core/scriptedprompts.h"
#include "settings/inifile.h"
#include "support/child.h"
#include "support/testsupport.h"

namespace {

const char* kWide = "Default 16_9 Aspect Ratio with 2 Panels";

// A home folder with the default template files and the template list on
// the wide default template.
struct Designer {
  TempHome home;
  std::unique_ptr<TAboutTemplateList> list;
  std::unique_ptr<TfrmAboutImage> form;

  explicit Designer(const QString& templateName = kWide) {
    const QString dir = home.path("AboutImageTemplates/");
    ForceDirectories(dir);
    (void)WriteDefaultTemplates(dir);
    EXPECT_TRUE(IniFile(home.path("quillon.ini")).WriteString("AboutImage", "AboutTemplate", templateName));
    list = std::make_unique<TAboutTemplateList>(home.app());
    list->LoadSettings();
    form = std::make_unique<TfrmAboutImage>(home.app(), *list);
    form->SetRandomSeed(7);
  }
  ScriptedPrompts& prompts() { return home.prompts; }
  void Select(int field) { form->cmbFields->setCurrentIndex(field); }
};

}  // namespace

TEST(AboutDesigner, OpensOnTheBackgroundAndClosesAtOnceWithoutChanges) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  EXPECT_EQ(f.windowTitle(), QString("\"About\" Image Designer (Current selected Template: %1)").arg(kWide));
  EXPECT_EQ(f.cmbFields->count(), 19);
  EXPECT_EQ(f.cmbFields->currentText(), "Background");
  EXPECT_FALSE(f.chkInclude->isEnabled());
  EXPECT_EQ(f.lblCurrDims->text(), "Current \"About\" Image dimensions (16:9): 1920 x 1080");
  EXPECT_EQ(f.Sample().size(), QSize(1920, 1080));
  // QUILLON_SHOTS=folder keeps a picture of the window to look at.
  if (const QString shots = qEnvironmentVariable("QUILLON_SHOTS"); !shots.isEmpty()) {
    f.show();
    QApplication::processEvents();
    f.grab().save(shots + "/designer-background.png");
    d.Select(dfPanels);
    f.HitTestSample(1000, 620);
    QApplication::processEvents();
    f.grab().save(shots + "/designer-panel.png");
    d.Select(dfTitle);
    QApplication::processEvents();
    f.grab().save(shots + "/designer-title.png");
    f.hide();
    d.Select(dfBackground);
  }

  // Moving a track bar without "Update" stores nothing.
  d.Select(dfPoster);
  f.tbX->setValue(900);
  EXPECT_TRUE(f.CanClose());
  EXPECT_TRUE(d.prompts().shown().isEmpty());
}

TEST(AboutDesigner, FieldsLoadIntoTheirGroupsAndUpdatesStoreThem) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfPoster);
  EXPECT_EQ(f.valX->value(), 50);
  EXPECT_EQ(f.valWidth->value(), 420);
  EXPECT_TRUE(f.chkAspect->isChecked());
  EXPECT_EQ(f.gbSize->title(), " Dimensions (Maximum) ");
  EXPECT_FALSE(f.gbFont->isEnabled());
  f.valX->setValue(120);
  f.btnUpdPos->click();
  EXPECT_EQ(f.work.PosterPosX, 120);

  d.Select(dfGenre);
  EXPECT_EQ(f.lblFontStyle->text(), "Font Style: Bold");
  EXPECT_EQ(f.lblFontName->text(), "Font Name: Arial");
  EXPECT_EQ(f.pnlBGColour->text(), "None");
  EXPECT_FALSE(f.gbSize->isEnabled());

  d.Select(dfCast);
  f.valCastMem->setValue(8);
  f.btnUpdateCast->click();
  EXPECT_EQ(f.work.CastMemberDisplayCount, 8);

  d.Select(dfYearText);
  f.chkInclude->click();
  EXPECT_FALSE(f.work.icons[tiYear].Include);  // shared with "Year Image"

  d.Select(dfTitle);
  d.prompts().Queue(QColor(10, 20, 30));
  f.btnFontCol->click();
  EXPECT_EQ(f.work.texts[ttTitle].font.FontColor, 10 | (20 << 8) | (30 << 16));
  d.prompts().Queue(true);
  f.btnNone->click();
  EXPECT_EQ(d.prompts().lastText(), "Are you sure you want to Clear the Font Background Colour for the selected item?");
  EXPECT_EQ(f.work.texts[ttTitle].font.FontBGColor, kNoColour);

  EXPECT_EQ(FontStyleText(0), "Regular");
  EXPECT_EQ(FontStyleText(3), "Bold, Italic");
  EXPECT_EQ(FontStyleText(13), "Bold, Underline, Strikeout");
}

TEST(AboutDesigner, AspectSetsTheLimitsAndTheSample) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfPoster);
  EXPECT_EQ(f.valX->maximum(), 1920);
  EXPECT_EQ(f.valHeight->maximum(), 1080);
  EXPECT_EQ(f.imgBackground->width(), 700);
  d.Select(dfBackground);
  f.aspectButtons->button(0)->click();
  EXPECT_EQ(f.work.BackGroundAspect, taAspect4_3);
  EXPECT_EQ(f.valWidth->maximum(), 768);
  EXPECT_EQ(f.valY->maximum(), 576);
  EXPECT_EQ(f.imgBackground->width(), 525);
  EXPECT_EQ(f.Sample().size(), QSize(768, 576));
  EXPECT_DOUBLE_EQ(f.ScaleFactor, 768.0 / 525);
}

TEST(AboutDesigner, ClickingTheSampleSelectsWhatIsThere) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  // Through the mouse position: sample pixels times the scale factor.
  f.SampleMouseMove(100, 200);
  EXPECT_EQ(f.lblMousePos->text(), "Mouse position: X: 274, Y: 548");
  f.SampleClick();
  EXPECT_EQ(f.cmbFields->currentText(), "Poster");
  f.SampleMouseLeave();
  EXPECT_TRUE(f.lblMousePos->text().isEmpty());

  struct Case {
    QPoint at;
    const char* field;
  };
  const Case cases[] = {{{1290, 80}, "Runtime Image"}, {{1290, 145}, "Runtime Text"}, {{40, 50}, "Title"},
                        {{700, 700}, "Plot"},          {{1210, 905}, "Cast"},         {{75, 1005}, "Release Date"},
                        {{1000, 620}, "Panel(s)"},     {{1000, 500}, "Background"}};
  for (const Case& c : cases) {
    f.HitTestSample(c.at.x(), c.at.y());
    EXPECT_EQ(f.cmbFields->currentText(), c.field) << c.at.x() << "," << c.at.y();
  }
  // Panel01 spans 610..1080: it is the one selected, and loaded.
  f.HitTestSample(1000, 620);
  EXPECT_EQ(f.cmbPanel->currentText(), "Panel01");
  EXPECT_EQ(f.valOpacity->value(), 120);
  EXPECT_EQ(f.cmbType->currentText(), "Framed");
  // Outside the canvas nothing changes.
  f.HitTestSample(3000, 3000);
  EXPECT_EQ(f.cmbFields->currentText(), "Panel(s)");
}

TEST(AboutDesigner, PanelsAddSelectUpdateAndDelete) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  f.work.Panel(4) = "1|100|100|200|100|FILL|255|200|0|5|15";
  d.Select(dfPanels);
  EXPECT_EQ(f.cmbPanel->count(), 3);
  EXPECT_FALSE(f.btnUpdPos->isVisibleTo(&f));
  f.btnAddPanel->click();
  EXPECT_EQ(f.cmbPanel->currentText(), "Panel03");
  TemplatePanel p;
  ASSERT_EQ(ParsePanel(f.work.Panel(3), &p), PanelParse::Ok);
  EXPECT_EQ(p.style, TemplatePanel::Fill);
  EXPECT_EQ(p.Colour, 8421504);
  EXPECT_EQ(p.Opacity, 128);
  EXPECT_GE(p.Width, 50);
  EXPECT_LE(p.PosX + p.Width, 1920);

  // Clicking Panel04 on the sample selects its entry.
  f.HitTestSample(150, 150);
  EXPECT_EQ(f.cmbPanel->currentText(), "Panel04");
  f.cmbType->setCurrentIndex(2);  // a style change stores the panel
  EXPECT_EQ(f.work.Panel(4), "1|100|100|200|100|RNDRECT|255|200|0|5|15");
  EXPECT_TRUE(f.valRadius->isEnabled());
  f.valOpacity->setValue(50);
  f.btnUpdatePanel->click();
  EXPECT_EQ(f.work.Panel(4), "1|100|100|200|100|RNDRECT|255|50|0|5|15");

  d.prompts().Queue(true);
  f.btnDelPanel->click();
  EXPECT_EQ(d.prompts().lastText(), "Are you sure you want to Delete the settings for Panel04?");
  EXPECT_TRUE(f.work.Panel(4).isEmpty());
  EXPECT_FALSE(f.btnUpdatePanel->isEnabled());
  EXPECT_TRUE(f.cmbPanel->isEnabled());

  // Fifty panels: the next Add is refused.
  for (int n = 1; n <= kPanelCount; ++n) f.work.Panel(n) = "0|0|0|10|10|FILL|0|0|0|0|0";
  d.Select(dfBackground);
  d.Select(dfPanels);
  const AboutImageTemplate before = f.work;
  f.btnAddPanel->click();
  EXPECT_EQ(d.prompts().lastText(), "Only 50 Panels can be added to a template.");
  EXPECT_TRUE(f.work == before);
}

TEST(AboutDesigner, ADamagedPanelIsReportedOnceAndTheRestIsDrawn) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  f.work.Panel(7) = "1|0|x|100|100|FILL|0|128|0|0|0";
  f.DrawSample();
  f.DrawSample();
  int reports = 0;
  for (const auto& s : d.prompts().shown()) reports += s.text.startsWith("Panel07 cannot be drawn") ? 1 : 0;
  EXPECT_EQ(reports, 1);
}

TEST(AboutDesigner, TransparencyIsPickedFromTheIcon) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfRatingImage);
  f.work.icons[tiRating].TransColor = kNoColour;
  f.imgCustomMouseLeave();
  EXPECT_EQ(f.pnlTransCol->text(), "None");
  // The built-in icon's corner is pure black.
  f.imgCustomMouseMove(1, 1);
  d.prompts().Queue(true);
  f.imgCustomClick();
  EXPECT_EQ(d.prompts().lastText(),
            "Do you want to set the Transparency Colour of the selected image to the selected colour?");
  EXPECT_EQ(f.work.icons[tiRating].TransColor, 0);
  EXPECT_FALSE(f.AskUseCol);
}

TEST(AboutDesigner, PicturesMustExist) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfMPAAImage);
  d.prompts().Queue(d.home.path("gone.jpg"));
  f.btnImg->click();
  EXPECT_EQ(d.prompts().lastText(), "Cannot locate selected Image.");
  QImage icon(40, 20, QImage::Format_RGB32);
  icon.fill(Qt::yellow);
  const QString file = d.home.path("mpaa.jpg");
  ASSERT_TRUE(icon.save(file, "JPEG"));
  d.prompts().Queue(file);
  f.btnImg->click();
  EXPECT_EQ(f.work.icons[tiMPAA].Image, file);
  EXPECT_EQ(f.lblDims->text(), "40x20");
}

TEST(AboutDesigner, RestoringAndClosingAskBeforeLosingChanges) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfPoster);
  f.valY->setValue(10);
  f.btnUpdPos->click();
  d.Select(dfPlot);
  f.valY->setValue(20);
  f.btnUpdPos->click();
  EXPECT_TRUE(f.TemplateModified());

  // One field back to its saved values.
  d.Select(dfPoster);
  d.prompts().Queue(true);
  f.btnDefaults->click();
  EXPECT_EQ(d.prompts().lastText(),
            "Are you sure you want to Load the current selected template's Defaults for the Poster field?");
  EXPECT_EQ(f.work.PosterPosY, 230);
  EXPECT_EQ(f.work.PlotPosY, 20);
  EXPECT_EQ(f.valY->value(), 230);

  // All fields: nothing differs any more, and closing still asks.
  d.prompts().Queue(true);
  f.btnDefaultsAll->click();
  EXPECT_FALSE(f.TemplateModified());
  d.prompts().Queue(false);
  EXPECT_FALSE(f.CanClose());
  EXPECT_EQ(d.prompts().lastText(), "Are you sure you want to Close without saving?");
  d.prompts().Queue(true);
  EXPECT_TRUE(f.CanClose());
}

TEST(AboutDesigner, SaveWritesTheTemplateAndMakesItCurrent) {
  Designer d("My Layout");
  TfrmAboutImage& f = *d.form;
  EXPECT_EQ(d.list->SelectedName(), "");  // not in the list yet
  auto* templates = Child<QComboBox>(*d.list, "cmbAboutTemplates");
  templates->addItem("My Layout");
  templates->setCurrentIndex(templates->count() - 1);
  d.Select(dfTagline);
  f.valX->setValue(77);
  f.btnUpdPos->click();
  f.cmdSaveCoverConfig->click();
  const AboutImageTemplate saved = LoadAboutTemplate(d.home.path("AboutImageTemplates/My Layout.ait"));
  EXPECT_EQ(saved.texts[ttTagline].PosX, 77);
  EXPECT_TRUE(d.list->Current() == f.work);
  EXPECT_TRUE(f.CanClose());
  EXPECT_TRUE(d.prompts().shown().isEmpty());
}

TEST(AboutTemplateList, NewSelectAndDelete) {
  TempHome home;
  const QString dir = home.path("AboutImageTemplates/");
  ForceDirectories(dir);
  (void)WriteDefaultTemplates(dir);
  home.WriteFile("AboutImageTemplates/Mine.ait", "[AboutImage]\nBackGroundAspect=0\n");
  ASSERT_TRUE(IniFile(home.path("quillon.ini")).WriteString("AboutImage", "AboutTemplate", "Not There"));
  TAboutTemplateList list(home.app());
  list.LoadSettings();
  auto* del = Child<QPushButton>(list, "btnDelAboutImgTemplate");
  QComboBox* cmb = Child<QComboBox>(list, "cmbAboutTemplates");
  EXPECT_EQ(cmb->itemText(0), "Default 16_9 Aspect Ratio");
  EXPECT_EQ(cmb->currentIndex(), -1);  // the defaults are in force
  EXPECT_TRUE(list.Current() == AboutImageTemplate());

  cmb->setCurrentIndex(cmb->findText("Mine"));
  EXPECT_EQ(list.TemplateName(), "Mine");
  EXPECT_EQ(list.Current().BackGroundAspect, taAspect4_3);

  // New: cleaned and cut to 50 characters, selected, nothing written.
  home.prompts.Queue(QString("My:Tem/plate") + QString(60, 'x'));
  Child<QPushButton>(list, "btnNewAboutImgTemplate")->click();
  const QString name = "MyTemplate" + QString(40, 'x');
  EXPECT_EQ(cmb->currentText(), name);
  EXPECT_EQ(list.TemplateName(), name);
  EXPECT_EQ(list.Current().BackGroundAspect, taAspect4_3);  // a copy of the current one
  EXPECT_FALSE(QFileInfo::exists(TemplateFilePath(dir, name)));

  // Deleting an entry without a file removes it without a message.
  home.prompts.Queue(true);
  del->click();
  EXPECT_EQ(cmb->findText(name), -1);
  EXPECT_EQ(cmb->currentIndex(), 0);
  EXPECT_EQ(home.app().settings.LoadAboutImage().AboutTemplate, "Default 16_9 Aspect Ratio");

  // Default templates are protected.
  cmb->setCurrentIndex(cmb->findText(kWide));
  del->click();
  EXPECT_EQ(home.prompts.lastText(), "Default template(s) cannot be deleted!");
  EXPECT_TRUE(QFileInfo::exists(TemplateFilePath(dir, kWide)));

  // A file is deleted on Yes, kept on No.
  cmb->setCurrentIndex(cmb->findText("Mine"));
  home.prompts.Queue(false);
  del->click();
  EXPECT_EQ(home.prompts.lastText(), "Are you sure you want to Delete the template with name: Mine?");
  EXPECT_TRUE(QFileInfo::exists(TemplateFilePath(dir, "Mine")));
  home.prompts.Queue(true);
  del->click();
  EXPECT_FALSE(QFileInfo::exists(TemplateFilePath(dir, "Mine")));
  EXPECT_EQ(cmb->findText("Mine"), -1);
}
