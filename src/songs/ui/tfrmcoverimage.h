#pragma once
// The borderless cover preview shown beside the song-title grid.

#include <QLabel>
#include <QWidget>

class TfrmCoverImage : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCoverImage(QWidget* parent = nullptr);
  QLabel* Picture() const { return imgCover; }

 private:
  QLabel* imgCover = nullptr;
};
