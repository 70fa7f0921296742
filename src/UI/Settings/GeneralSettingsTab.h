#pragma once

#include <QWidget>

class WorkspaceStore;

class GeneralSettingsTab final : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettingsTab(WorkspaceStore& store, QWidget* parent = nullptr);
};
