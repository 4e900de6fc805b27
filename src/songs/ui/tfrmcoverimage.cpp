/*
 * Builds the 217-pixel square borderless tool window whose picture label, inset 10 pixels on each
 * side, shows a cover centred at its own size.
 */
#include "songs/ui/tfrmcoverimage.h"

#include <QHBoxLayout>

TfrmCoverImage::TfrmCoverImage(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName("frmCoverImage");
  setFixedSize(217, 217);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  imgCover = new QLabel(this);
  imgCover->setObjectName("imgCover");
  imgCover->setFixedSize(197, 197);
  imgCover->setAlignment(Qt::AlignCenter);
  imgCover->setScaledContents(false);
  layout->addWidget(imgCover);
}
