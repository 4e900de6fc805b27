#include "collection/ui/browsetab.h"

#include <QVBoxLayout>

#include "core/textrules.h"

TBrowseTab::TBrowseTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  Memo3 = new QPlainTextEdit(this);
  Memo3->setObjectName("Memo3");
  Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(Memo3);
  app.fileList = this;
}

void TBrowseTab::LoadSettings() {}

void TBrowseTab::TabShown() {
  app.BrowseVisitedCovers = true;
  app.BrowseVisitedSongTitles = true;
  app.BrowseVisitedAbout = true;
}

QStringList TBrowseTab::Lines() const {
  QStringList l = txt::SplitLines(Memo3->toPlainText());
  return l;
}

void TBrowseTab::SetLines(const QStringList& lines) { Memo3->setPlainText(lines.join(u'\n')); }
