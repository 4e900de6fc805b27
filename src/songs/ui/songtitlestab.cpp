#include "songs/ui/songtitlestab.h"

#include <QHeaderView>
#include <QVBoxLayout>

TSongTitlesTab::TSongTitlesTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  sgSongTitles = new QTableWidget(1, 8, this);
  sgSongTitles->setObjectName("sgSongTitles");
  sgSongTitles->setHorizontalHeaderLabels(
      {"Exists", "Image", "Img URL", "Folder", "Filename (Before)", "Filename (After)", "<>", "Year"});
  sgSongTitles->verticalHeader()->hide();
  sgSongTitles->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(sgSongTitles, 1);
  lblSongTitleCnt = new QLabel("0", this);
  lblSongTitleCnt->setObjectName("lblSongTitleCnt");
  layout->addWidget(lblSongTitleCnt);
}

void TSongTitlesTab::TabShown() {
  const int n = app.fileList->CountNonBlankLines();
  UpdateSongTitleGrid = true;
  if (n == 0) {
    sgSongTitles->clearContents();
    sgSongTitles->setRowCount(1);
    // The cells may be narrower than the message: each shows it whole as its hint.
    const QString message[] = {"Please browse", "or open a list of files by using the first tab."};
    for (int i = 0; i < 2; ++i) {
      auto* item = new QTableWidgetItem(message[i]);
      item->setToolTip(message[0] + " " + message[1]);
      sgSongTitles->setItem(0, 3 + i, item);
    }
    sgSongTitles->setToolTip(QString());
  }
  app.BrowseVisitedSongTitles = false;
  UpdateSongTitleGrid = false;
  lblSongTitleCnt->setText(n < 1 ? "0" : QString::number(sgSongTitles->rowCount()));
  sgSongTitles->setFocus();
}
