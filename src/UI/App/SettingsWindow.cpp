#include "UI/App/SettingsWindow.h"

#include "UI/MainWindow/SlotViews.h"

#include <QVBoxLayout>

SettingsWindow::SettingsWindow(WorkspaceStore& store, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("settingsWindow");
    setWindowTitle("Settings");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window is as large as its content, no larger
    layout->addWidget(SlotViews::settings(store, this));
}
