#include "titles/ui/titlertab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TTitlerTab::TTitlerTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* GroupBox4 = new QGroupBox(" Track titles ", this);
  GroupBox4->setObjectName("GroupBox4");
  auto* g = new QHBoxLayout(GroupBox4);
  Memo1 = new QPlainTextEdit(GroupBox4);
  Memo1->setObjectName("Memo1");
  Memo2 = new QTextEdit(GroupBox4);
  Memo2->setObjectName("Memo2");
  g->addWidget(Memo1);
  g->addWidget(Memo2);
  layout->addWidget(GroupBox4, 1);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  for (const char* caption : {"Step 1 - Clean-up Titles", "Step 2 - Add / Remove / Replace",
                              "Step 3 - Re-format Titles", "Step 4 - Prepare / Set-up", "Step 5 - Rename && Move"}) {
    auto* page = new QWidget(PageControl1);
    PageControl1->addTab(page, QString(caption));
  }
  layout->addWidget(PageControl1);
}

void TTitlerTab::LoadSettings() {}
