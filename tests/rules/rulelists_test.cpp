/*
 * Tests for the "find|replace" rule lists and for the TfrmExceptions window that edits them. They
 * cover the built-in defaults and their order, length sorting, case-insensitive duplicates and
 * word-edge matching. They also cover adding a list in bulk and, per list mode, the window's
 * captions, layout, add/remove prompts and saving. The fixture loads the rule lists into the app
 * state before each window test, so every window opens on the built-in defaults.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include "rules/rulelists.h"
#include "rules/ui/tfrmexceptions.h"
#include "support/child.h"
#include "support/testsupport.h"

TEST(RuleLists, BuiltInDefaultsHaveTheirSizesAndOrders) {
  struct Case {
    TExceptionList list;
    int rows;
  };
  // Each pair gives a list and how many default rules it has.
  for (const Case c : {Case{elTitleCaseExceptions, 109}, Case{elReplacements, 46}, Case{elArtistExceptions, 156},
                       Case{elFolderReplacements, 25}, Case{elMovieReplacements, 215}, Case{elAlbumReplacements, 2}}) {
    const QStringList rows = DefaultRules(c.list);
    EXPECT_EQ(rows.size(), c.rows) << c.list;
    // The first three lists are strictly ascending by RuleList::Compare, so they hold no
    // duplicates. The other three run from the longest find text down, so a longer find is tried
    // before its shorter prefix.
    for (int i = 1; i < rows.size(); ++i) {
      if (c.list == elTitleCaseExceptions || c.list == elReplacements || c.list == elArtistExceptions)
        EXPECT_LT(RuleList::Compare(rows[i - 1], rows[i]), 0) << rows[i];
      else
        EXPECT_GE(FindText(rows[i - 1]).size(), FindText(rows[i]).size()) << rows[i];
    }
  }
  const QStringList movie = DefaultRules(elMovieReplacements);
  EXPECT_LT(movie.indexOf("DVDRip|"), movie.indexOf("DVD|"));
  EXPECT_TRUE(DefaultRules(elTitleCaseExceptions).contains("Dj|DJ"));
  EXPECT_TRUE(DefaultRules(elReplacements).contains("Dr |Dr. "));
}

TEST(RuleLists, SortbyItemLengthIsStableAndCopesWithEmptyFinds) {
  // Longer find texts come first and equal lengths keep their input order. "plain", which has no
  // pipe, is not ranked as a five-character find and stays last.
  QStringList l{"|", "ab|x", "|y", "cd|", "abc|", "plain"};
  SortbyItemLength(l);
  EXPECT_EQ(l, QStringList({"abc|", "ab|x", "cd|", "|", "|y", "plain"}));
  QStringList empties{"|", "|a", "|b"};
  SortbyItemLength(empties);
  EXPECT_EQ(empties, QStringList({"|", "|a", "|b"}));
}

// A sorted list refuses an entry that differs only in case: Add returns false and nothing is
// stored.
TEST(RuleLists, SortedListsIgnoreEntriesDifferingOnlyInCase) {
  RuleList l(true);
  EXPECT_TRUE(l.Add("Ok|OK"));
  EXPECT_FALSE(l.Add("ok|ok"));
  EXPECT_TRUE(l.Add("Aka|AKA"));
  EXPECT_EQ(l.items(), QStringList({"Aka|AKA", "Ok|OK"}));
  // The lookup ignores case too: "OK|ok" finds "Ok|OK" at index 1, after "Aka|AKA".
  EXPECT_EQ(l.IndexOf("OK|ok"), 1);
}

// A find text that begins or ends with a letter or digit matches whole words
// on that side only; blanks and punctuation at its ends match anywhere.
TEST(RuleLists, RuleFindTextsMatchAtWordEdges) {
  // In "aaa", "aa" is refused because a letter follows it. In "2012''", the find "12''" begins
  // with a digit, and the "0" before it blocks the match. In "HumDr", the "m" before "Dr" blocks
  // that one as well.
  const struct {
    const char* text;
    const char* rule;
    Qt::CaseSensitivity cs;
    const char* expected;
  } cases[] = {
      {"Jay Z - Song", "Jay Z|Jay-Z", Qt::CaseSensitive, "Jay-Z - Song"},
      {"Jay Zeta", "Jay Z|Jay-Z", Qt::CaseSensitive, "Jay Zeta"},
      {"DJay Z", "Jay Z|Jay-Z", Qt::CaseSensitive, "DJay Z"},
      {"Jay Z2", "Jay Z|Jay-Z", Qt::CaseSensitive, "Jay Z2"},    // a digit counts as a letter
      {"(Jay Z)", "Jay Z|Jay-Z", Qt::CaseSensitive, "(Jay-Z)"},  // punctuation is an edge
      {"Jay Zé", "Jay Z|Jay-Z", Qt::CaseSensitive, "Jay Zé"},    // accented letters are letters
      {"Jay Z𝐀", "Jay Z|Jay-Z", Qt::CaseSensitive, "Jay Z𝐀"},    // as are letters outside the basic plane
      {"Jay Zeta, Jay Z", "Jay Z|Jay-Z", Qt::CaseSensitive,
       "Jay Zeta, Jay-Z"},  // a refused match does not stop the search
      {"2012'' 12''", "12''|12 inch", Qt::CaseSensitive, "2012'' 12 inch"},
      {"Mr Mister", "Mr |Mr. ", Qt::CaseSensitive, "Mr. Mister"},
      {"HumDr Who", "Dr |Dr. ", Qt::CaseSensitive, "HumDr Who"},
      {"a_b", "_| ", Qt::CaseSensitive, "a b"},                      // punctuation-only rules match inside words
      {"Rain (Single)x", " (Single)|", Qt::CaseSensitive, "Rainx"},  // as do rules with blank or bracket ends
      {"aaa", "aa|b", Qt::CaseSensitive, "aaa"},
      {"aa aa", "aa|b", Qt::CaseSensitive, "b b"},
      {"VARIOUS - Hits", "Various - |", Qt::CaseInsensitive, "Hits"},
      {"Nonvarious - Hits", "Various - |", Qt::CaseInsensitive, "Nonvarious - Hits"},
      {"ab", "|x", Qt::CaseSensitive, "ab"},
  };
  for (const auto& c : cases) {
    // Labels any failure with the input text.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReplaceRuleMatches(QString::fromUtf8(c.text), SplitRule(QString::fromUtf8(c.rule)), c.cs),
              QString::fromUtf8(c.expected));
  }
  // The "Jay Z" at 0 is refused because "eta" follows it, so the first match is at 9.
  EXPECT_EQ(IndexOfRuleMatch("Jay Zeta Jay Z", "Jay Z"), 9);
  EXPECT_EQ(IndexOfRuleMatch("Jay Z", "Jay Z", 1), -1);
}

// SetUp loads the rule lists, so every window in these tests opens on the defaults.
class RuleManagerWindow : public ::testing::Test {
 protected:
  TempHome home;
  AppState& app() { return home.app(); }
  void SetUp() override { app().LoadRuleLists(); }
};

TEST_F(RuleManagerWindow, CaptionsAndArtistLayoutPerMode) {
  const std::pair<TExceptionList, const char*> modes[] = {{elTitleCaseExceptions, "Titlecase Exception Rules"},
                                                          {elReplacements, "Default Replace Rules"},
                                                          {elArtistExceptions, "Artist names starting with numbers"},
                                                          {elMovieReplacements, "Remove / Replace Exception Rules"},
                                                          {elAlbumReplacements, "Album Replacement Rules"},
                                                          {elFolderReplacements, "Folder Replacement Rules"}};
  // Every mode's window title and group box title must match its caption.
  for (const auto& [mode, caption] : modes) {
    TfrmExceptions w(app(), mode);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(Child<QGroupBox>(w, "GroupBox1")->title(), caption);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A screenful of rules, each of the built-in ones on a line of its own.
    const QFontMetrics fm = Child<QPlainTextEdit>(w, "Memo1")->fontMetrics();
    // The list must show at least twenty lines.
    EXPECT_GE(Child<QPlainTextEdit>(w, "Memo1")->viewport()->height() / fm.lineSpacing(), 20) << caption;
    // The usable width is the viewport minus the document margin on both sides; each rule must fit
    // within it so that none wraps.
    const int room = Child<QPlainTextEdit>(w, "Memo1")->viewport()->width() -
                     2 * int(Child<QPlainTextEdit>(w, "Memo1")->document()->documentMargin());
    for (const QString& rule : app().rules.List(mode).items())
      EXPECT_LE(fm.horizontalAdvance(rule), room) << caption << ": " << rule.toStdString();
    // The BitBtn2 button and the simulate box appear only for folder rules, and the search field
    // is hidden only for artist names.
    EXPECT_EQ(Child<QPushButton>(w, "BitBtn2")->isVisibleTo(&w), mode == elFolderReplacements);
    EXPECT_EQ(Child<QCheckBox>(w, "chkSimulate")->isVisibleTo(&w), mode == elFolderReplacements);
    EXPECT_EQ(Child<QLineEdit>(w, "edtSearch")->isVisibleTo(&w), mode != elArtistExceptions);
    // Each rule takes exactly one line of the list.
    EXPECT_EQ(Child<QPlainTextEdit>(w, "Memo1")->toPlainText().split('\n').size(), app().rules.List(mode).count());
    // Every caption fits its button, and the buttons stay clear of the list.
    for (QPushButton* b :
         {Child<QPushButton>(w, "BitBtn3"), Child<QPushButton>(w, "BitBtn4"), Child<QPushButton>(w, "Button1"),
          Child<QPushButton>(w, "BitBtn1"), Child<QPushButton>(w, "BitBtn2")}) {
      // Hidden buttons are skipped, since their size means nothing.
      if (!b->isVisibleTo(&w)) continue;
      EXPECT_LE(b->sizeHint().width(), b->width()) << caption << ": " << b->text().toStdString();
      if (b->parentWidget() == Child<QGroupBox>(w, "GroupBox1")) {
        EXPECT_FALSE(b->geometry().intersects(Child<QPlainTextEdit>(w, "Memo1")->geometry())) << caption;
      }
    }
  }
  TfrmExceptions artist(app(), elArtistExceptions);
  auto* BitBtn4 = Child<QPushButton>(artist, "BitBtn4");
  auto* BitBtn3 = Child<QPushButton>(artist, "BitBtn3");
  artist.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&artist));
  EXPECT_EQ(BitBtn3->text(), "Add Artist Name starting with a Number");
  EXPECT_EQ(BitBtn4->toolTip(), "Remove Artist Name starting with a Number from list");
  // In artist mode the add button is at least 233 pixels wide. The remove button is given the same
  // x and width, keeping its own y and height.
  EXPECT_GE(BitBtn3->width(), 233);
  EXPECT_EQ(BitBtn4->geometry(), QRect(BitBtn3->x(), BitBtn4->y(), BitBtn3->width(), BitBtn4->height()));
}

TEST_F(RuleManagerWindow, AddAsksAboutAnEmptyReplacementAndSavesAtOnce) {
  TfrmExceptions w(app(), elAlbumReplacements);
  auto* BitBtn3 = Child<QPushButton>(w, "BitBtn3");
  // With no search text, the add is refused with a prompt.
  BitBtn3->click();  // nothing entered
  EXPECT_EQ(home.prompts.lastText(), "Please enter text to search for");

  Child<QLineEdit>(w, "edtSearch")->setText("Deluxe Edition");
  // The album list starts with its two built-in rules, so a count of 2 shows nothing was added.
  home.prompts.Queue(false);  // "No" keeps the list as it was
  BitBtn3->click();
  EXPECT_EQ(home.prompts.lastText(), "No \"Replace with\" text was entered. Is this correct?");
  EXPECT_EQ(app().rules.AlbumRep.count(), 2);

  home.prompts.Queue(true);
  BitBtn3->click();
  // The new rule goes first because its find text is the longest in the list.
  EXPECT_EQ(app().rules.AlbumRep.items().first(), "Deluxe Edition|");  // longest find first
  EXPECT_TRUE(Child<QPlainTextEdit>(w, "Memo1")->toPlainText().startsWith("Deluxe Edition|"));
  // Reading a fresh Settings from disk shows the add was saved straight away.
  Settings s(HomeFolder(home.root()));
  RuleLists stored;
  RuleCounts counts;
  LoadRuleLists(s, stored, counts);
  EXPECT_EQ(stored.AlbumRep.items(), app().rules.AlbumRep.items());
}

TEST_F(RuleManagerWindow, RemoveAsksForDefaultsAndNeedsTheExactEntry) {
  TfrmExceptions w(app(), elTitleCaseExceptions);
  auto* BitBtn4 = Child<QPushButton>(w, "BitBtn4");
  Child<QLineEdit>(w, "edtSearch")->setText("dj");
  Child<QLineEdit>(w, "edtReplace")->setText("DJ");
  // Removal needs an exact-case match, so "dj" does not remove "Dj|DJ".
  BitBtn4->click();  // differs from "Dj|DJ" in case only
  EXPECT_EQ(home.prompts.lastText(),
            "The text entered to search for and to replace text with, could not be found in the list.  Please note: "
            "Blank spaces are incorporated.");

  Child<QLineEdit>(w, "edtSearch")->setText("Dj");
  home.prompts.Queue(false);
  BitBtn4->click();
  // Removing a built-in rule asks first; answering "No" leaves it in the list.
  EXPECT_EQ(home.prompts.shown().last().caption, "Remove default entry?");
  EXPECT_NE(app().rules.TCExc.IndexOf("Dj|DJ"), -1);
  home.prompts.Queue(true);
  BitBtn4->click();
  EXPECT_EQ(app().rules.TCExc.IndexOf("Dj|DJ"), -1);
  // 109 defaults less the one removed.
  EXPECT_EQ(app().rules.TCExc.count(), 108);

  home.prompts.Queue(true);
  // Restoring the defaults also asks; "Yes" brings back the full built-in list.
  Child<QPushButton>(w, "Button1")->click();  // restore defaults
  EXPECT_EQ(app().rules.TCExc.items(), DefaultRules(elTitleCaseExceptions));
}

TEST_F(RuleManagerWindow, ArtistNamesKeepTheirBlanks) {
  TfrmExceptions w(app(), elArtistExceptions);
  auto* edtReplace = Child<QLineEdit>(w, "edtReplace");
  // Artist names go into the replace field, and their trailing blanks are kept.
  edtReplace->setText("4 Tet  ");
  Child<QPushButton>(w, "BitBtn3")->click();
  EXPECT_NE(app().rules.ArtistExc.items().indexOf("4 Tet  "), -1);
  edtReplace->setText("4 Tet");
  // Without its two trailing blanks the name is not found.
  Child<QPushButton>(w, "BitBtn4")->click();
  EXPECT_EQ(home.prompts.lastText(),
            "The entered Artist Name could not be found in the list.  Please note: Blank spaces are incorporated.");
  edtReplace->setText("4 Tet  ");
  Child<QPushButton>(w, "BitBtn4")->click();
  EXPECT_EQ(app().rules.ArtistExc.items().indexOf("4 Tet  "), -1);
}

TEST_F(RuleManagerWindow, DoubleClickCopiesTheRuleUnderTheCaret) {
  TfrmExceptions w(app(), elReplacements);
  auto* memo = Child<QPlainTextEdit>(w, "Memo1");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QString text = memo->toPlainText();
  // The caret is put one character into the rule's line.
  const int at = static_cast<int>(text.indexOf("Dr |Dr. ")) + 1;
  QTextCursor c = memo->textCursor();
  c.setPosition(at);
  memo->setTextCursor(c);
  memo->ensureCursorVisible();
  QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect().center());
  // A double-click on that line splits it at the pipe into the two fields.
  EXPECT_EQ(Child<QLineEdit>(w, "edtSearch")->text(), "Dr ");
  EXPECT_EQ(Child<QLineEdit>(w, "edtReplace")->text(), "Dr. ");
}

// Adding a whole list at once gives exactly what adding entry by entry gives.
TEST(RuleLists, AddAllEqualsAddingOneByOne) {
  // The entries include exact and case-only duplicates, an empty string and an empty find.
  const QStringList entries = {"b|1", "A|2", "a|3", "c|4", "B|5", "", "a|3", "Zed|6", "zed|7", "|8"};
  // The check is run for sorted and for unsorted lists.
  for (bool sorted : {true, false}) {
    RuleList one(sorted), all(sorted);
    // Both lists start with an entry, so AddAll is checked merging into a list that is not empty.
    one.Add("a|0");
    all.Add("a|0");
    for (const QString& e : entries) one.Add(e);
    all.AddAll(entries);
    EXPECT_EQ(all.items(), one.items()) << sorted;
  }
}
