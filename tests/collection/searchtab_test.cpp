/*
 * Drives the search tab as a widget against a temporary home. Widgets are found by object name and
 * the search is started by clicking the button, so the tab's source list, field checks, result
 * lists, counters and stored relevance setting are all tested together. TabShown has to be called
 * before checking whether Search is enabled, since the tab reads the shared file list when shown.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "collection/ui/searchtab.h"
#include "support/child.h"
#include "support/testsupport.h"

TEST(SearchTab, EmptySourceListDisablesSearch) {
  TempHome home;
  TSearchTab tab(home.app());
  tab.TabShown();
  EXPECT_FALSE(Child<QPushButton>(tab, "btnSearch")->isEnabled());
  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo6")->toPlainText(),
            "No Files in list - please browse or open a list of files by using the first tab.");
  EXPECT_EQ(Child<QLineEdit>(tab, "edtSearchFormat")->text(), "%T% - %A%");
  EXPECT_EQ(Child<QLineEdit>(tab, "edtSourceFormat")->text(), "%A% - %T%");
  // The relevance field starts at 77 and is disabled because the default option is not close
  // matching.
  EXPECT_EQ(Child<QLineEdit>(tab, "edtRel")->text(), "77");
  EXPECT_FALSE(Child<QLineEdit>(tab, "edtRel")->isEnabled());
}

TEST(SearchTab, SearchFillsResultListsAndStoresFields) {
  TempHome home;
  // Fills the shared file list before the tab is built and shown, since the tab takes its source
  // lines from there.
  home.app().fileList->SetLines({"Lanterns - Let It Rain", "", "Other - Song"});
  TSearchTab tab(home.app());
  auto* edtRel = Child<QLineEdit>(tab, "edtRel");
  auto* btnSearch = Child<QPushButton>(tab, "btnSearch");
  tab.TabShown();
  ASSERT_TRUE(btnSearch->isEnabled());
  Child<QPlainTextEdit>(tab, "Memo5")->setPlainText("Let It Rain - LANTERNS\nMissing - Nobody\n\n");
  EXPECT_EQ(Child<QLabel>(tab, "lblSearchFileCount")->text(), "No of lines: 3");
  // An invalid relevance is left in the field to check what clicking Search does with it.
  edtRel->setText("x");
  QTest::mouseClick(btnSearch, Qt::LeftButton);
  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo6")->toPlainText(), "Let It Rain - LANTERNS");
  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo7")->toPlainText(), "Missing - Nobody");
  EXPECT_EQ(Child<QLabel>(tab, "lblFilesFoundCnt")->text(), "No of files: 1");
  // The invalid relevance was replaced by 85 and also written to the general settings.
  EXPECT_EQ(edtRel->text(), "85");
  EXPECT_EQ(home.app().settings.LoadGeneral().Relevance, 85);
  EXPECT_EQ(btnSearch->text(), "Start &Searching");
  // After a search, the button label, the stop flag and the editable wanted box are all back to
  // their idle state.
  EXPECT_TRUE(home.app().flags.StopSearching);
  EXPECT_TRUE(Child<QPlainTextEdit>(tab, "Memo5")->isEnabled());

  // The third option enables close matching. Relevance becomes editable and the source format is
  // no longer used.
  Child<TRadioGroup>(tab, "rgOptions")->Button(2)->click();
  EXPECT_TRUE(edtRel->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(tab, "edtSourceFormat")->isEnabled());
  edtRel->setText("0");
  QTest::mouseClick(btnSearch, Qt::LeftButton);
  // With relevance 0 the first wanted line takes both sources, which leaves Missing - Nobody
  // unmatched.
  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo6")->toPlainText(),
            "100% match: Let It Rain - LANTERNS & Lanterns - Let It Rain\n"
            "0% match: Let It Rain - LANTERNS & Other - Song");
}
