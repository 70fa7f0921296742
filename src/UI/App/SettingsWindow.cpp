#include "UI/App/SettingsWindow.h"

#include "UI/MainWindow/SlotViews.h"

#include <QShortcut>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(WorkspaceStore& store, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("settingsWindow");
    setWindowTitle("Settings");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window is as large as its content, no larger
    layout->addWidget(SlotViews::settings(store, this));
    // A settings window closes with the keys that close any window, Escape among them.
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
        auto* close = new QShortcut(keys, this, this, &QWidget::close);
        close->setContext(Qt::WindowShortcut);
    }
}
