#pragma once
// "CD / DVD Track Titler": the track titles group and the five step pages.

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "core/ui/tabpage.h"

class TTitlerTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TTitlerTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;

  QPlainTextEdit* Memo1 = nullptr;  // Source
  QTextEdit* Memo2 = nullptr;       // Modified
  QTabWidget* PageControl1 = nullptr;
};
