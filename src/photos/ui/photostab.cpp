#include "photos/ui/photostab.h"

#include <QVBoxLayout>

TPhotosTab::TPhotosTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  lblPhotoCnt = new QLabel(this);
  lblPhotoCnt->setObjectName("lblPhotoCnt");
  layout->addWidget(lblPhotoCnt);
  layout->addStretch();
}

void TPhotosTab::LoadSettings() {}

void TPhotosTab::TabShown() {
  lblPhotoCnt->setText("No. of files: " + QString::number(app.fileList->CountNonBlankLines()));
}
