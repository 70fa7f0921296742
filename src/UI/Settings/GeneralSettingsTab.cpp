#include "UI/Settings/GeneralSettingsTab.h"

GeneralSettingsTab::GeneralSettingsTab(WorkspaceStore& /*store*/, QWidget* parent) : QWidget(parent) {}
