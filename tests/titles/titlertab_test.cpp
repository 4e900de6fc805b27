/*
 * Drives the titler tab widget directly, finding its controls by object name through Child and
 * clicking them, then checks the Source and Modified boxes, the labels, the stored settings and
 * the files on disk. The fixture gives each test a TempHome whose rules hold the startup defaults
 * and a tab that has loaded its settings. Prompts the tab shows are recorded by the home and
 * answered from a queue filled beforehand. MarkedModified turns the rich text of Modified into a
 * string with the highlighted runs in brackets, so the marking can be compared as plain text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

#include "core/fileops.h"
#include "core/homefolder.h"
#include "core/textrules.h"
#include "core/ui/radiogroup.h"
#include "support/child.h"
#include "support/testsupport.h"
#include "titles/ui/titlertab.h"

namespace {

class TitlerTab : public ::testing::Test {
 protected:
  // The rules get their defaults before the tab is built on home.app(), and LoadSettings is called
  // once on the new tab.
  void SetUp() override {
    ApplyStartupDefaults(home.app().rules);
    tab = std::make_unique<TTitlerTab>(home.app());
    tab->LoadSettings();
  }
  void Click(QPushButton* b) { b->click(); }
  QPlainTextEdit* Source() const { return Child<QPlainTextEdit>(*tab, "Memo1"); }
  QTextEdit* Modified() const { return Child<QTextEdit>(*tab, "Memo2"); }
  // Types the titles into Source.
  void SetSourceLines(const QStringList& lines) const { Source()->setPlainText(lines.join(u'\n')); }
  QStringList SourceLines() const { return txt::SplitLines(Source()->toPlainText()); }
  QStringList ModifiedLines() const { return txt::SplitLines(Modified()->toPlainText()); }
  // The red bold characters of Modified, in brackets.
  QString MarkedModified() const {
    QString out;
    const QTextDocument* doc = Modified()->document();
    // Each text block is one line; a newline goes between blocks but not before the first, so the
    // result lines up with ModifiedLines.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (b != doc->begin()) out += '\n';
      // A fragment is a run of one character format, so a red bold "DJ" followed by a plain "
      // Night" gives "[DJ] Night".
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Both the red foreground and the bold weight are needed; a run that is only red stays
        // unbracketed.
        const bool red = f.charFormat().foreground().color() == Qt::red && f.charFormat().fontWeight() == QFont::Bold;
        out += red ? "[" + f.text() + "]" : f.text();
      }
    }
    return out;
  }

  TempHome home;
  std::unique_ptr<TTitlerTab> tab;
};

}  // namespace

// Source holds only an empty and a blank line; shown prompts are cleared before each click, so
// every one of the six buttons must show exactly one warning, leave Modified at "keep" and leave
// Button13 enabled.
TEST_F(TitlerTab, EmptySourceWarnsOnceAndLeavesModified) {
  Modified()->setPlainText("keep");
  SetSourceLines({"", "  "});
  for (QPushButton* b : {Child<QPushButton>(*tab, "Button13"), Child<QPushButton>(*tab, "Button7"),
                         Child<QPushButton>(*tab, "cmdReplace"), Child<QPushButton>(*tab, "Button1"),
                         Child<QPushButton>(*tab, "Button39"), Child<QPushButton>(*tab, "Button9")}) {
    home.prompts.ClearShown();
    Click(b);
    EXPECT_EQ(home.prompts.texts(), QStringList{"There are no titles in the Source list"})
        << b->objectName().toStdString();
    EXPECT_EQ(ModifiedLines(), QStringList{"keep"});
    EXPECT_TRUE(Child<QPushButton>(*tab, "Button13")->isEnabled());
  }
}

TEST_F(TitlerTab, AllInOneCleanupKeepsSourceAndMarksChanges) {
  SetSourceLines({"01 - dj  night: mix", "", "02. rain featuring anna"});
  Click(Child<QPushButton>(*tab, "Button13"));
  EXPECT_EQ(SourceLines(), (QStringList{"01 - dj  night: mix", "", "02. rain featuring anna"}));
  // Source stays as typed while Modified marks only changed parts: "dj" to "DJ" is marked whole,
  // "night" to "Night" only at its "N".
  EXPECT_EQ(MarkedModified(), "[DJ] [N]ight [M]ix\n\n[R]ain [feat.] [A]nna");
  EXPECT_EQ(Child<QLabel>(*tab, "lblCountLeft")->text(), "Count: 2");
  EXPECT_EQ(Child<QLabel>(*tab, "lblCountRight")->text(), "Count: 3");
}

TEST_F(TitlerTab, SingleOperationsAndMovingBack) {
  SetSourceLines({" 3. Song ", "", "4 - Other (Live)"});
  Click(Child<QPushButton>(*tab, "Button3"));
  EXPECT_EQ(ModifiedLines(), (QStringList{"Song", "", "Other (Live)"}));
  // Button2 moves Modified back into Source and empties Modified; the next click, with Modified
  // empty, changes nothing.
  Click(Child<QPushButton>(*tab, "Button2"));
  EXPECT_EQ(SourceLines(), (QStringList{"Song", "", "Other (Live)"}));
  EXPECT_TRUE(ModifiedLines().isEmpty());
  Click(Child<QPushButton>(*tab, "Button2"));  // nothing to move back: Source stays
  EXPECT_EQ(SourceLines(), (QStringList{"Song", "", "Other (Live)"}));

  // This operation leaves out the blank line and also drops " (Live)".
  Click(Child<QPushButton>(*tab, "Button39"));  // blank lines disappear
  EXPECT_EQ(ModifiedLines(), (QStringList{"Song", "Other"}));
  Child<QLineEdit>(*tab, "edtOld")->setText("song");
  Child<QLineEdit>(*tab, "edtNew")->setText("Tune");
  Child<QCheckBox>(*tab, "chkRepIgnCase")->setChecked(true);
  // Replace reads Source, not the last result, so "(Live)" and the blank line come back in
  // Modified.
  Click(Child<QPushButton>(*tab, "cmdReplace"));  // blank lines stay
  EXPECT_EQ(ModifiedLines(), (QStringList{"Tune", "", "Other (Live)"}));
  Child<QLineEdit>(*tab, "edtAddText")->setText("Band - ");
  // Adding text drops the blank line, leaving two lines.
  Click(Child<QPushButton>(*tab, "Button1"));
  EXPECT_EQ(ModifiedLines(), (QStringList{"Band - Song", "Band - Other (Live)"}));
}

TEST_F(TitlerTab, ReformatWritesItsSettingsAndShowsExamples) {
  auto* Label41 = Child<QLabel>(*tab, "Label41");
  SetSourceLines({"Rain - Band", "Sun - Other"});
  // Page 2 holds the reformat options; Label41 shows the first Source line in the new format and
  // follows every option change.
  Child<QTabWidget>(*tab, "PageControl1")->setCurrentIndex(2);
  EXPECT_EQ(Label41->text(), "Example: Band - Rain");
  Child<QCheckBox>(*tab, "chkUpperArtist")->click();
  EXPECT_EQ(Label41->text(), "Example: BAND - Rain");
  Child<QCheckBox>(*tab, "chkLowerArtist")->click();  // ticking lower unticks upper
  EXPECT_FALSE(Child<QCheckBox>(*tab, "chkUpperArtist")->isChecked());
  EXPECT_EQ(Label41->text(), "Example: band - Rain");
  Child<QLineEdit>(*tab, "edtNewFormat")->setText("%T% by %A%");
  // Applying the reformat also stores the format and case boxes in the general settings, read back
  // below.
  Click(Child<QPushButton>(*tab, "Button9"));
  EXPECT_EQ(ModifiedLines(), (QStringList{"Rain by band", "Sun by other"}));
  const GeneralSettings s = home.app().settings.LoadGeneral();
  EXPECT_EQ(s.NewFormat, "%T% by %A%");
  EXPECT_TRUE(s.LowerArtist);
  EXPECT_FALSE(s.UpperArtist);
}

TEST_F(TitlerTab, SaveAsksBeforeOverwritingAndOpenLoads) {
  auto* btnSaveTracks = Child<QPushButton>(*tab, "btnSaveTracks");
  const QString path = home.WriteFile("TrackInfo/list.txt", "old\n");
  SetSourceLines({"A", "", "B"});
  EXPECT_TRUE(btnSaveTracks->isEnabled());
  // Answers are taken in order: the save dialog gets the path, then the overwrite question gets
  // no, so the old file stays.
  home.prompts.Queue(path);
  home.prompts.Queue(false);
  Click(btnSaveTracks);
  EXPECT_EQ(home.prompts.shown().last().text,
            "A file with the same name already exists. Do you want to overwrite the existing file?");
  EXPECT_EQ(home.ReadFile("TrackInfo/list.txt"), "old\n");
  home.prompts.Queue(path);
  home.prompts.Queue(true);
  Click(btnSaveTracks);
  // Saved text keeps the blank line and ends with a newline.
  EXPECT_EQ(home.ReadFile("TrackInfo/list.txt"), "A\n\nB\n");

  SetSourceLines({});
  // With an empty Source the save button is off.
  EXPECT_FALSE(btnSaveTracks->isEnabled());
  // The file holds a byte that is not valid UTF-8 and a CRLF break; loading must still give "Café"
  // and "Next".
  home.WriteFile("TrackInfo/latin.txt", "Caf\xe9\r\nNext");
  home.prompts.Queue(home.path("TrackInfo/latin.txt"));
  Click(Child<QPushButton>(*tab, "Button24"));
  EXPECT_EQ(SourceLines(), (QStringList{QString::fromUtf8("Café"), "Next"}));
}

TEST_F(TitlerTab, CtrlASelectsAllWithoutTyping) {
  SetSourceLines({"one", "two"});
  QTest::keyClick(Source(), Qt::Key_A, Qt::ControlModifier);
  // selectedText separates blocks with U+2029; the unchanged lines show the key selected rather
  // than typed an "a".
  EXPECT_EQ(Source()->textCursor().selectedText(), QString("one") + QChar(0x2029) + "two");
  EXPECT_EQ(SourceLines(), (QStringList{"one", "two"}));
}

// Scripted prompts that also run a check while the folder dialog is open,
// when the window shows its busy state.
class WatchedFolderPrompts : public ScriptedPrompts {
 public:
  std::function<void()> whileOpen;
  // whileOpen runs before the scripted answer is given, that is while the tab is still inside the
  // action that asked for the folder.
  QString ChooseFolder(const QString& title, const QString& initialDir) override {
    if (whileOpen) whileOpen();
    return ScriptedPrompts::ChooseFolder(title, initialDir);
  }
};

TEST_F(TitlerTab, ControlsAreOffWhileAnActionRunsAndThePcmBoxFollowsTheLayout) {
  WatchedFolderPrompts prompts;
  // A separate AppState and tab are built because the fixture's tab is tied to home.prompts, not
  // to these watched prompts.
  AppState app(HomeFolder(home.root()), prompts);
  TTitlerTab titler(app);
  titler.LoadSettings();
  auto* pcm = Child<QCheckBox>(titler, "chkPCMWAV");
  EXPECT_FALSE(pcm->isEnabled());
  // The PCM box is off until item 1 of rgDVDDecrypt is chosen.
  Child<TRadioGroup>(titler, "rgDVDDecrypt")->Button(1)->click();
  EXPECT_TRUE(pcm->isEnabled());
  bool checked = false;
  prompts.whileOpen = [&] {
    EXPECT_FALSE(pcm->isEnabled());
    EXPECT_FALSE(Child<QGroupBox>(titler, "GroupBox4")->isEnabled());
    checked = true;
  };
  Child<QPushButton>(titler, "Button10")->click();  // Browse, cancelled
  // checked proves the check inside the dialog ran; afterwards both controls must be back on even
  // though the browse was cancelled.
  EXPECT_TRUE(checked);
  EXPECT_TRUE(pcm->isEnabled());
  EXPECT_TRUE(Child<QGroupBox>(titler, "GroupBox4")->isEnabled());
}

TEST_F(TitlerTab, DiscOptionsAndRenameThroughTheWindow) {
  auto* Button11 = Child<QPushButton>(*tab, "Button11");
  // Update Configuration without the program: its message only.
  Click(Child<QPushButton>(*tab, "Button22"));
  EXPECT_EQ(home.prompts.lastText(), "It seems that DVD Decrypter is not installed on this machine.");

  const QString dir = home.path("cd/");
  for (int n = 1; n <= 3; ++n) home.WriteFile(QString("cd/Track %1.wav").arg(n), QByteArray::number(n));
  home.prompts.Queue(dir);
  Click(Child<QPushButton>(*tab, "Button10"));
  // Choosing a folder of "Track N.wav" files switches the layout to item 3 and stores the folder,
  // trailing slash included, as LastDir.
  EXPECT_EQ(Child<TRadioGroup>(*tab, "radCD_DVD")->ItemIndex(), 3);
  EXPECT_EQ(home.app().settings.LoadGeneral().LastDir, dir);

  SetSourceLines({"One", "Two", "One"});
  home.prompts.ClearShown();
  // "One" appears twice, so renaming stops with a duplicate warning.
  Click(Button11);
  EXPECT_TRUE(home.prompts.lastText().startsWith("There is 1 duplicate title"));
  SetSourceLines({"One", "", "Two", "Three"});
  Child<QLineEdit>(*tab, "edtLocation")->setText("   ");
  home.prompts.ClearShown();
  // A location of blanks counts as none: one prompt, and the three files keep their names.
  Click(Button11);
  EXPECT_EQ(home.prompts.texts(), QStringList{"Please select the location of the files to be renamed"});
  EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
  Child<QLineEdit>(*tab, "edtLocation")->setText(dir);
  Click(Button11);
  // The blank title is skipped, so track 2 becomes "Two.wav" and no file is added or lost.
  EXPECT_EQ(home.ReadFile("cd/Two.wav"), "2");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
}

// The tidy-up after renaming says which files it moved to the trash.
TEST_F(TitlerTab, RenameReportsWhatTheTidyUpMovedToTheTrash) {
  TempTrash trash;
  const QString dir = home.path("dvd/");
  home.WriteFile("dvd/VTS_01_CHAPTER_01_1.VOB", "1");
  home.WriteFile("dvd/my notes.txt", "notes");
  Child<QLineEdit>(*tab, "edtLocation")->setText(dir);
  // Item 0 is the layout for the VOB name; renaming leaves "One.VOB" and the tidy-up moves the
  // stray text file to the trash.
  Child<TRadioGroup>(*tab, "radCD_DVD")->SetItemIndex(0);
  SetSourceLines({"One"});
  Click(Child<QPushButton>(*tab, "Button11"));
  EXPECT_EQ(home.prompts.lastText(), "The following file was moved to the trash:\n\r\n\r" + dir +
                                         "my notes.txt\n\r\n\rThey can be restored from the desktop's trash.");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"One.VOB"});
  EXPECT_TRUE(QFileInfo::exists(trash.TrashedFile("my notes.txt")));
}

TEST_F(TitlerTab, HintsFollowTheMouseAndRuleButtonsOpenTheManager) {
  tab->resize(727, 600);
  tab->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
  SetSourceLines({"first", "a much longer second title"});
  QTextCursor c(Source()->document()->findBlockByNumber(1));
  const QPoint over = Source()->cursorRect(c).center();
  // The move is aimed at the centre of the second line, so the Source hint becomes that line's
  // full text.
  QMouseEvent move(QEvent::MouseMove, over, Source()->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(Source()->viewport(), &move);
  EXPECT_EQ(Source()->toolTip(), "a much longer second title");
  // The same point over the empty Modified box yields its default hint instead of a line.
  QApplication::sendEvent(Modified()->viewport(), &move);  // nothing in Modified: its own hint
  EXPECT_EQ(Modified()->toolTip(), "Modified titles after performed action");

  QList<TExceptionList> opened;
  // ManageRules is replaced to record which rule list each button asks for, in click order.
  tab->ManageRules = [&](TExceptionList l) { opened << l; };
  for (QPushButton* b : {Child<QPushButton>(*tab, "Button8"), Child<QPushButton>(*tab, "Button33"),
                         Child<QPushButton>(*tab, "Button38")})
    Click(b);
  EXPECT_EQ(opened, (QList<TExceptionList>{elTitleCaseExceptions, elReplacements, elArtistExceptions}));
}

namespace {

// At the main window's width every rename layout can be read in full, at the
// window's own font (long captions wrap).
TEST_F(TitlerTab, RenameLayoutCaptionsFitTheWindowWidth) {
  // Page 4 holds the rename layouts; each of the four captions must fit its button's width and,
  // when wrapped, its height, in the tab's own font.
  tab->resize(711, 600);  // the tab's share of the 727 pixel wide window
  Child<QTabWidget>(*tab, "PageControl1")->setCurrentIndex(4);
  tab->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
  for (int i = 0; i < 4; ++i) {
    const QRadioButton* b = Child<TRadioGroup>(*tab, "radCD_DVD")->Button(i);
    EXPECT_LE(b->minimumSizeHint().width(), b->width()) << b->text().toStdString();
    EXPECT_GE(b->height(), b->heightForWidth(b->width())) << b->text().toStdString();
    EXPECT_EQ(b->font(), tab->font());
  }
}

}  // namespace
