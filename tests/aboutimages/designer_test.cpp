/*
 * Tests the "About" image designer form and its template list by building a temporary home that
 * holds the default template files, opening the form on a named template, and driving its controls
 * with clicks, value changes and synthesized mouse events. Scripted prompts answer every question
 * the form asks: a test queues the reply before the action that asks, then reads the last text
 * shown. DesignerProbe reads and changes the form's working copy of the template, so tests can
 * check what an Update stored and plant panels no control can make. Results are checked on
 * controls, on that working copy and on saved template files.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>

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

// The template the ini names before the list loads, so the form opens on it; the title check and
// the protection of default templates below use the same name.
const char* kWide = "Default 16_9 Aspect Ratio with 2 Panels";

// A home folder with the default template files and the template list on
// the wide default template.
struct Designer {
  TempHome home;
  // Declared before form so it is destroyed after it, because the form is built from *list and
  // must not outlive it.
  std::unique_ptr<TAboutTemplateList> list;
  std::unique_ptr<TfrmAboutImage> form;

  // The order matters: the template files and the ini entry must exist before LoadSettings reads
  // them, and the list must be loaded before the form takes it.
  explicit Designer(const QString& templateName = kWide) {
    const QString dir = home.path("AboutImageTemplates/");
    ForceDirectories(dir);
    (void)WriteDefaultTemplates(dir);
    EXPECT_TRUE(IniFile(home.path("quillon.ini")).WriteString("AboutImage", "AboutTemplate", templateName));
    list = std::make_unique<TAboutTemplateList>(home.app());
    list->LoadSettings();
    form = std::make_unique<TfrmAboutImage>(home.app(), *list);
    // A fixed seed makes any random choice the form makes the same on every run.
    form->SetRandomSeed(7);
  }
  ScriptedPrompts& prompts() { return home.prompts; }
  // field is an index into cmbFields, such as dfPoster; changing the index makes the form load
  // that field's values into its groups.
  void Select(int field) { Child<QComboBox>(*form, "cmbFields")->setCurrentIndex(field); }
};

}  // namespace

// The designer's working copy is not on the screen; tests read it, and give
// it states no control makes (damaged panels), here.
struct DesignerProbe {
  // Returns a reference, so tests can both read what an Update stored and write states into it
  // directly.
  static AboutImageTemplate& Work(TfrmAboutImage& f) { return f.work; }
  static bool AskingForColour(const TfrmAboutImage& f) { return f.AskUseCol; }
};

namespace {

// The mouse on a picture of the designer, as a user moves and clicks it.
void Mouse(QWidget* on, QEvent::Type type, QPoint at = {}) {
  // Leave is a plain QEvent and carries no position or button, so it cannot go through the
  // QMouseEvent below.
  if (type == QEvent::Leave) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(on, &leave);
    return;
  }
  // A move carries no button; a press carries the left button both as the button and as the
  // buttons held.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, on->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(on, &e);
}

// A click on the sample where the final image has the pixel (x, y).
void ClickSample(TfrmAboutImage& f, int x, int y) {
  QLabel* sample = Child<QLabel>(f, "imgBackground");
  // Final-image pixels per sample pixel: at 16:9, 1920 / 700 ≈ 2.743, so the pixel (1000, 620)
  // becomes the click (365, 226) after rounding.
  const double scale = double(f.Sample().width()) / sample->width();
  Mouse(sample, QEvent::MouseButtonPress, QPoint(qRound(x / scale), qRound(y / scale)));
}

}  // namespace

TEST(AboutDesigner, OpensOnTheBackgroundAndClosesAtOnceWithoutChanges) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  EXPECT_EQ(f.windowTitle(), QString("\"About\" Image Designer (Current selected Template: %1)").arg(kWide));
  // The opening state: 19 fields with Background selected, and Include disabled because the
  // background cannot be left out.
  EXPECT_EQ(Child<QComboBox>(f, "cmbFields")->count(), 19);
  EXPECT_EQ(Child<QComboBox>(f, "cmbFields")->currentText(), "Background");
  EXPECT_FALSE(Child<QCheckBox>(f, "chkInclude")->isEnabled());
  EXPECT_EQ(Child<QLabel>(f, "lblCurrDims")->text(), "Current \"About\" Image dimensions (16:9): 1920 x 1080");
  EXPECT_EQ(f.Sample().size(), QSize(1920, 1080));
  // QUILLON_SHOTS=folder keeps a picture of the window to look at.
  if (const QString shots = qEnvironmentVariable("QUILLON_SHOTS"); !shots.isEmpty()) {
    f.show();
    QApplication::processEvents();
    f.grab().save(shots + "/designer-background.png");
    // With QUILLON_SHOTS set, also records the panel and title groups; selecting the background
    // again at the end puts the form back in its opening state for the rest of the test.
    d.Select(dfPanels);
    ClickSample(f, 1000, 620);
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
  // A slider moved without Update: CanClose returns true without asking anything, which shows the
  // working copy was not changed.
  Child<QSlider>(f, "tbX")->setValue(900);
  EXPECT_TRUE(f.CanClose());
  EXPECT_TRUE(d.prompts().shown().isEmpty());
}

TEST(AboutDesigner, FieldsLoadIntoTheirGroupsAndUpdatesStoreThem) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfPoster);
  EXPECT_EQ(Child<QSpinBox>(f, "valX")->value(), 50);
  EXPECT_EQ(Child<QSpinBox>(f, "valWidth")->value(), 420);
  EXPECT_TRUE(Child<QCheckBox>(f, "chkAspect")->isChecked());
  // For the poster the size group reads as a maximum, and the font group is disabled because the
  // poster has no text.
  EXPECT_EQ(Child<QGroupBox>(f, "gbSize")->title(), " Dimensions (Maximum) ");
  EXPECT_FALSE(Child<QGroupBox>(f, "gbFont")->isEnabled());
  Child<QSpinBox>(f, "valX")->setValue(120);
  // Only the Update button copies the spin box value into the working copy.
  Child<QPushButton>(f, "btnUpdPos")->click();
  EXPECT_EQ(DesignerProbe::Work(f).PosterPosX, 120);

  d.Select(dfGenre);
  // Genre is a text field: its font is described in words, no background colour shows as "None",
  // and it has no size.
  EXPECT_EQ(Child<QLabel>(f, "lblFontStyle")->text(), "Font Style: Bold");
  EXPECT_EQ(Child<QLabel>(f, "lblFontName")->text(), "Font Name: Arial");
  EXPECT_EQ(Child<QLabel>(f, "pnlBGColour")->text(), "None");
  EXPECT_FALSE(Child<QGroupBox>(f, "gbSize")->isEnabled());

  d.Select(dfCast);
  Child<QSpinBox>(f, "valCastMem")->setValue(8);
  Child<QPushButton>(f, "btnUpdateCast")->click();
  EXPECT_EQ(DesignerProbe::Work(f).CastMemberDisplayCount, 8);

  d.Select(dfYearText);
  Child<QCheckBox>(f, "chkInclude")->click();
  // Year Text and Year Image share one Include flag, kept in the image entry, so unticking the
  // text also leaves out the image.
  EXPECT_FALSE(DesignerProbe::Work(f).icons[tiYear].Include);  // shared with "Year Image"

  d.Select(dfTitle);
  // The colour dialog's answer is queued before the click that opens it.
  d.prompts().Queue(QColor(10, 20, 30));
  Child<QPushButton>(f, "btnFontCol")->click();
  // Colours are stored with red in the low byte: 10 + 20·256 + 30·65536 = 1971210.
  EXPECT_EQ(DesignerProbe::Work(f).texts[ttTitle].font.FontColor, 10 | (20 << 8) | (30 << 16));
  d.prompts().Queue(true);
  Child<QPushButton>(f, "btnNone")->click();
  EXPECT_EQ(d.prompts().lastText(), "Are you sure you want to Clear the Font Background Colour for the selected item?");
  EXPECT_EQ(DesignerProbe::Work(f).texts[ttTitle].font.FontBGColor, kNoColour);

  // Style bits as these cases show: 3 = 1 + 2 gives Bold and Italic, 13 = 1 + 4 + 8 gives Bold,
  // Underline and Strikeout.
  EXPECT_EQ(FontStyleText(0), "Regular");
  EXPECT_EQ(FontStyleText(3), "Bold, Italic");
  EXPECT_EQ(FontStyleText(13), "Bold, Underline, Strikeout");
}

TEST(AboutDesigner, AspectSetsTheLimitsAndTheSample) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  auto* imgBackground = Child<QLabel>(f, "imgBackground");
  d.Select(dfPoster);
  // At 16:9 the limits are the full 1920 x 1080 image and the sample label is 700 wide.
  EXPECT_EQ(Child<QSpinBox>(f, "valX")->maximum(), 1920);
  EXPECT_EQ(Child<QSpinBox>(f, "valHeight")->maximum(), 1080);
  EXPECT_EQ(imgBackground->width(), 700);
  d.Select(dfBackground);
  // Choosing 4:3 on the background changes the limits and the sample at once; 700 and 525 give the
  // same height at their aspects, 700·9/16 = 525·3/4 = 393.75.
  Child<QRadioButton>(f, "rgAspect0")->click();  // 4:3
  EXPECT_EQ(DesignerProbe::Work(f).BackGroundAspect, taAspect4_3);
  EXPECT_EQ(Child<QSpinBox>(f, "valWidth")->maximum(), 768);
  EXPECT_EQ(Child<QSpinBox>(f, "valY")->maximum(), 576);
  EXPECT_EQ(imgBackground->width(), 525);
  EXPECT_EQ(f.Sample().size(), QSize(768, 576));
  // The mouse position reads in final-image pixels.
  Mouse(imgBackground, QEvent::MouseMove, {100, 100});
  // Truncated, not rounded: 100 × 768 / 525 = 146.28 shows as 146.
  const int scaled = int(100 * (768.0 / 525));
  EXPECT_EQ(Child<QLabel>(f, "lblMousePos")->text(), QString("Mouse position: X: %1, Y: %1").arg(scaled));
}

TEST(AboutDesigner, ClickingTheSampleSelectsWhatIsThere) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  auto* cmbFields = Child<QComboBox>(f, "cmbFields");
  // Through the mouse position: sample pixels times the scale factor.
  QLabel* sample = Child<QLabel>(f, "imgBackground");
  Mouse(sample, QEvent::MouseMove, {100, 200});
  // Sample pixel (100, 200) times 1920/700 gives 274.3 and 548.6, shown truncated as 274 and 548.
  EXPECT_EQ(Child<QLabel>(f, "lblMousePos")->text(), "Mouse position: X: 274, Y: 548");
  Mouse(sample, QEvent::MouseButtonPress, {100, 200});
  EXPECT_EQ(cmbFields->currentText(), "Poster");
  // Leaving the sample clears the position text.
  Mouse(sample, QEvent::Leave);
  EXPECT_TRUE(Child<QLabel>(f, "lblMousePos")->text().isEmpty());

  struct Case {
    QPoint at;
    const char* field;
  };
  // Positions are in final-image pixels; each click is independent of the one before, and the last
  // point, clear of every item, falls back to Background.
  const Case cases[] = {{{1290, 80}, "Runtime Image"}, {{1290, 145}, "Runtime Text"}, {{40, 50}, "Title"},
                        {{700, 700}, "Plot"},          {{1210, 905}, "Cast"},         {{75, 1005}, "Release Date"},
                        {{1000, 620}, "Panel(s)"},     {{1000, 500}, "Background"}};
  for (const Case& c : cases) {
    ClickSample(f, c.at.x(), c.at.y());
    EXPECT_EQ(cmbFields->currentText(), c.field) << c.at.x() << "," << c.at.y();
  }
  // Panel01 spans 610..1080: it is the one selected, and loaded.
  ClickSample(f, 1000, 620);
  EXPECT_EQ(Child<QComboBox>(f, "cmbPanel")->currentText(), "Panel01");
  EXPECT_EQ(Child<QSpinBox>(f, "valOpacity")->value(), 120);
  EXPECT_EQ(Child<QComboBox>(f, "cmbType")->currentText(), "Framed");
  // Outside the canvas nothing changes.
  ClickSample(f, 3000, 3000);
  EXPECT_EQ(cmbFields->currentText(), "Panel(s)");
}

TEST(AboutDesigner, PanelsAddSelectUpdateAndDelete) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  auto* cmbPanel = Child<QComboBox>(f, "cmbPanel");
  // A panel planted directly in slot 4, with the two default panels leaving slot 3 empty.
  DesignerProbe::Work(f).Panel(4) = "1|100|100|200|100|FILL|255|200|0|5|15";
  d.Select(dfPanels);
  // Three entries: the two default panels and the planted Panel04; the position Update button is
  // hidden in panel mode.
  EXPECT_EQ(cmbPanel->count(), 3);
  EXPECT_FALSE(Child<QPushButton>(f, "btnUpdPos")->isVisibleTo(&f));
  Child<QPushButton>(f, "btnAddPanel")->click();
  // Add takes the lowest empty slot, 3 here, not the one after the highest.
  EXPECT_EQ(cmbPanel->currentText(), "Panel03");
  TemplatePanel p;
  ASSERT_EQ(ParsePanel(DesignerProbe::Work(f).Panel(3), &p), PanelParse::Ok);
  EXPECT_EQ(p.style, TemplatePanel::Fill);
  EXPECT_EQ(p.Colour, 8421504);
  EXPECT_EQ(p.Opacity, 128);
  EXPECT_GE(p.Width, 50);
  EXPECT_LE(p.PosX + p.Width, 1920);

  // Clicking Panel04 on the sample selects its entry.
  ClickSample(f, 150, 150);
  EXPECT_EQ(cmbPanel->currentText(), "Panel04");
  // Changing the style stores the panel at once: the sixth field turns from FILL into RNDRECT
  // without any Update, and the radius control is enabled for it.
  Child<QComboBox>(f, "cmbType")->setCurrentIndex(2);  // a style change stores the panel
  EXPECT_EQ(DesignerProbe::Work(f).Panel(4), "1|100|100|200|100|RNDRECT|255|200|0|5|15");
  EXPECT_TRUE(Child<QSpinBox>(f, "valRadius")->isEnabled());
  Child<QSpinBox>(f, "valOpacity")->setValue(50);
  // Opacity needs Update, which rewrites the eighth field of the panel string, 200 into 50.
  Child<QPushButton>(f, "btnUpdatePanel")->click();
  EXPECT_EQ(DesignerProbe::Work(f).Panel(4), "1|100|100|200|100|RNDRECT|255|50|0|5|15");

  d.prompts().Queue(true);
  // On Yes the slot is emptied and Update is disabled, while the panel list stays usable.
  Child<QPushButton>(f, "btnDelPanel")->click();
  EXPECT_EQ(d.prompts().lastText(), "Are you sure you want to Delete the settings for Panel04?");
  EXPECT_TRUE(DesignerProbe::Work(f).Panel(4).isEmpty());
  EXPECT_FALSE(Child<QPushButton>(f, "btnUpdatePanel")->isEnabled());
  EXPECT_TRUE(cmbPanel->isEnabled());

  // Fifty panels: the next Add is refused.
  for (int n = 1; n <= kPanelCount; ++n) DesignerProbe::Work(f).Panel(n) = "0|0|0|10|10|FILL|0|0|0|0|0";
  d.Select(dfBackground);
  d.Select(dfPanels);
  // The copy proves a refused Add leaves the template exactly as it was.
  const AboutImageTemplate before = DesignerProbe::Work(f);
  Child<QPushButton>(f, "btnAddPanel")->click();
  EXPECT_EQ(d.prompts().lastText(), "Only 50 Panels can be added to a template.");
  EXPECT_TRUE(DesignerProbe::Work(f) == before);
}

TEST(AboutDesigner, ADamagedPanelIsReportedOnceAndTheRestIsDrawn) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  // "x" in the third field makes this panel unreadable.
  DesignerProbe::Work(f).Panel(7) = "1|0|x|100|100|FILL|0|128|0|0|0";
  d.Select(dfPoster);
  // Each Update redraws the sample; two redraws still give a single report for the damaged panel.
  Child<QPushButton>(f, "btnUpdPos")->click();  // each update draws the sample again
  Child<QPushButton>(f, "btnUpdPos")->click();
  int reports = 0;
  for (const auto& s : d.prompts().shown()) reports += s.text.startsWith("Panel07 cannot be drawn") ? 1 : 0;
  EXPECT_EQ(reports, 1);
}

TEST(AboutDesigner, TransparencyIsPickedFromTheIcon) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfRatingImage);
  // Clearing the colour first makes the label show "None" after the mouse leaves.
  DesignerProbe::Work(f).icons[tiRating].TransColor = kNoColour;
  QLabel* icon = Child<QLabel>(f, "imgCustom");
  Mouse(icon, QEvent::Leave);
  EXPECT_EQ(Child<QLabel>(f, "pnlTransCol")->text(), "None");
  // The built-in icon's corner is pure black.
  Mouse(icon, QEvent::MouseMove, {1, 1});
  d.prompts().Queue(true);
  Mouse(icon, QEvent::MouseButtonPress, {1, 1});
  EXPECT_EQ(d.prompts().lastText(),
            "Do you want to set the Transparency Colour of the selected image to the selected colour?");
  EXPECT_EQ(DesignerProbe::Work(f).icons[tiRating].TransColor, 0);
  // Once the question is answered, the form no longer waits for a colour pick.
  EXPECT_FALSE(DesignerProbe::AskingForColour(f));
}

TEST(AboutDesigner, PicturesMustExist) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  d.Select(dfMPAAImage);
  // The chosen file does not exist, so the form reports it and stores nothing.
  d.prompts().Queue(d.home.path("gone.jpg"));
  Child<QPushButton>(f, "btnImg")->click();
  EXPECT_EQ(d.prompts().lastText(), "Cannot locate selected Image.");
  // A real 40 x 20 picture, so the size label can be checked after the image is accepted.
  QImage icon(40, 20, QImage::Format_RGB32);
  icon.fill(Qt::yellow);
  const QString file = d.home.path("mpaa.jpg");
  ASSERT_TRUE(icon.save(file, "JPEG"));
  d.prompts().Queue(file);
  Child<QPushButton>(f, "btnImg")->click();
  EXPECT_EQ(DesignerProbe::Work(f).icons[tiMPAA].Image, file);
  EXPECT_EQ(Child<QLabel>(f, "lblDims")->text(), "40x20");
}

TEST(AboutDesigner, RestoringAndClosingAskBeforeLosingChanges) {
  Designer d;
  TfrmAboutImage& f = *d.form;
  auto* valY = Child<QSpinBox>(f, "valY");
  d.Select(dfPoster);
  // Two fields are changed, so the restore below can show it touches only one of them.
  valY->setValue(10);
  Child<QPushButton>(f, "btnUpdPos")->click();
  d.Select(dfPlot);
  valY->setValue(20);
  Child<QPushButton>(f, "btnUpdPos")->click();
  EXPECT_TRUE(f.TemplateModified());

  // One field back to its saved values.
  d.Select(dfPoster);
  d.prompts().Queue(true);
  // Restores only the poster: its Y returns to the saved 230 and the spin box reloads, while the
  // plot keeps its 20.
  Child<QPushButton>(f, "btnDefaults")->click();
  EXPECT_EQ(d.prompts().lastText(),
            "Are you sure you want to Load the current selected template's Defaults for the Poster field?");
  EXPECT_EQ(DesignerProbe::Work(f).PosterPosY, 230);
  EXPECT_EQ(DesignerProbe::Work(f).PlotPosY, 20);
  EXPECT_EQ(valY->value(), 230);

  // All fields: nothing differs any more, and closing still asks.
  d.prompts().Queue(true);
  // Restoring all fields leaves nothing modified, yet closing still asks, as the No and Yes
  // answers below show.
  Child<QPushButton>(f, "btnDefaultsAll")->click();
  EXPECT_FALSE(f.TemplateModified());
  d.prompts().Queue(false);
  EXPECT_FALSE(f.CanClose());
  EXPECT_EQ(d.prompts().lastText(), "Are you sure you want to Close without saving?");
  d.prompts().Queue(true);
  EXPECT_TRUE(f.CanClose());
}

TEST(AboutDesigner, SaveWritesTheTemplateAndMakesItCurrent) {
  // A name with no file and no entry in the list, so nothing is selected yet.
  Designer d("My Layout");
  TfrmAboutImage& f = *d.form;
  EXPECT_EQ(d.list->SelectedName(), "");  // not in the list yet
  auto* templates = Child<QComboBox>(*d.list, "cmbAboutTemplates");
  // Adding and selecting the entry makes it the list's selection, which Save writes to "My
  // Layout.ait".
  templates->addItem("My Layout");
  templates->setCurrentIndex(templates->count() - 1);
  d.Select(dfTagline);
  Child<QSpinBox>(f, "valX")->setValue(77);
  Child<QPushButton>(f, "btnUpdPos")->click();
  Child<QPushButton>(f, "cmdSaveCoverConfig")->click();
  // Reading the file back shows the stored tagline X, and the list's current template is updated
  // to the working copy, so closing asks nothing.
  const AboutImageTemplate saved = LoadAboutTemplate(d.home.path("AboutImageTemplates/My Layout.ait"));
  EXPECT_EQ(saved.texts[ttTagline].PosX, 77);
  EXPECT_TRUE(d.list->Current() == DesignerProbe::Work(f));
  EXPECT_TRUE(f.CanClose());
  EXPECT_TRUE(d.prompts().shown().isEmpty());
}

TEST(AboutTemplateList, NewSelectAndDelete) {
  TempHome home;
  const QString dir = home.path("AboutImageTemplates/");
  ForceDirectories(dir);
  (void)WriteDefaultTemplates(dir);
  // BackGroundAspect=0 loads as 4:3.
  home.WriteFile("AboutImageTemplates/Mine.ait", "[AboutImage]\nBackGroundAspect=0\n");
  // The ini names a template with no file, so nothing is selected and the default-constructed
  // template is in force.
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
  // The unsaved entry goes, the first entry is selected and stored in the ini as the current
  // template.
  del->click();
  EXPECT_EQ(cmb->findText(name), -1);
  EXPECT_EQ(cmb->currentIndex(), 0);
  EXPECT_EQ(home.app().settings.LoadAboutImage().AboutTemplate, "Default 16_9 Aspect Ratio");

  // Default templates are protected.
  cmb->setCurrentIndex(cmb->findText(kWide));
  // Deleting a default template is refused with a message and its file stays.
  del->click();
  EXPECT_EQ(home.prompts.lastText(), "Default template(s) cannot be deleted!");
  EXPECT_TRUE(QFileInfo::exists(TemplateFilePath(dir, kWide)));

  // A file is deleted on Yes, kept on No.
  cmb->setCurrentIndex(cmb->findText("Mine"));
  // No keeps the file; only the Yes that follows deletes it and its entry.
  home.prompts.Queue(false);
  del->click();
  EXPECT_EQ(home.prompts.lastText(), "Are you sure you want to Delete the template with name: Mine?");
  EXPECT_TRUE(QFileInfo::exists(TemplateFilePath(dir, "Mine")));
  home.prompts.Queue(true);
  del->click();
  EXPECT_FALSE(QFileInfo::exists(TemplateFilePath(dir, "Mine")));
  EXPECT_EQ(cmb->findText("Mine"), -1);
}
