#include "tagging/ui/tagtab.h"

TTagTab::TTagTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {}

void TTagTab::LoadSettings() {}

void TTagTab::TabShown() {}
