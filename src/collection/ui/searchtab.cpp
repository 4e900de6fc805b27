#include "collection/ui/searchtab.h"

TSearchTab::TSearchTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {}

void TSearchTab::LoadSettings() {}

void TSearchTab::TabShown() {}
