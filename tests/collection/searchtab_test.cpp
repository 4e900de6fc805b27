#include <gtest/gtest.h>

#include <QTest>

#include "collection/ui/searchtab.h"
#include "support/testsupport.h"

TEST(SearchTab, EmptySourceListDisablesSearch) {
  TempHome home;
  TSearchTab tab(home.app());
  tab.TabShown();
  EXPECT_FALSE(tab.btnSearch->isEnabled());
  EXPECT_EQ(tab.Memo6->toPlainText(),
            "No Files in list - please browse or open a list of files by using the first tab.");
  EXPECT_EQ(tab.edtSearchFormat->text(), "%T% - %A%");
  EXPECT_EQ(tab.edtSourceFormat->text(), "%A% - %T%");
  EXPECT_EQ(tab.edtRel->text(), "77");
  EXPECT_FALSE(tab.edtRel->isEnabled());
}

TEST(SearchTab, SearchFillsResultListsAndStoresFields) {
  TempHome home;
  home.app().fileList->SetLines({"Lanterns - Let It Rain", "", "Other - Song"});
  TSearchTab tab(home.app());
  tab.TabShown();
  ASSERT_TRUE(tab.btnSearch->isEnabled());
  tab.Memo5->setPlainText("Let It Rain - LANTERNS\nMissing - Nobody\n\n");
  EXPECT_EQ(tab.lblSearchFileCount->text(), "No of lines: 3");
  tab.edtRel->setText("x");
  QTest::mouseClick(tab.btnSearch, Qt::LeftButton);
  EXPECT_EQ(tab.Memo6->toPlainText(), "Let It Rain - LANTERNS");
  EXPECT_EQ(tab.Memo7->toPlainText(), "Missing - Nobody");
  EXPECT_EQ(tab.lblFilesFoundCnt->text(), "No of files: 1");
  EXPECT_EQ(tab.edtRel->text(), "85");
  EXPECT_EQ(home.app().settings.LoadGeneral().Relevance, 85);
  EXPECT_EQ(tab.btnSearch->text(), "Start &Searching");
  EXPECT_TRUE(home.app().flags.StopSearching);
  EXPECT_TRUE(tab.Memo5->isEnabled());

  tab.rgOptions->Button(2)->click();
  EXPECT_TRUE(tab.edtRel->isEnabled());
  EXPECT_FALSE(tab.edtSourceFormat->isEnabled());
  tab.edtRel->setText("0");
  QTest::mouseClick(tab.btnSearch, Qt::LeftButton);
  EXPECT_EQ(tab.Memo6->toPlainText(),
            "100% match: Let It Rain - LANTERNS & Lanterns - Let It Rain\n"
            "0% match: Let It Rain - LANTERNS & Other - Song");
}
