#include "UI/App/SettingsWindow.h"

#include "UI/MainWindow/SlotViews.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(WorkspaceStore& store, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("settingsWindow");
    setWindowTitle("Settings");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window is as large as its content, no larger
    layout->addWidget(SlotViews::settings(store, this));
    // A settings window closes with the keys that close any window, and with Escape (keyPressEvent). Escape
    // is no shortcut: a shortcut would take it before an open drop-down, closing the window under it.
    auto* close = new QShortcut(QKeySequence(QKeySequence::Close), this, this, &QWidget::close);
    close->setContext(Qt::WindowShortcut);
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
