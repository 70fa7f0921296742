#include "UI/App/SettingsWindow.h"

#include "UI/MainWindow/SlotViews.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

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

void SettingsWindow::showEvent(QShowEvent* event) {
    // The window's own surface hears a key first, while a drop-down it opened is still open.
    windowHandle()->installEventFilter(this);
    QWidget::showEvent(event);
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
        m_escapeClosesDropDown = QApplication::activePopupWidget() != nullptr;
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        if (!std::exchange(m_escapeClosesDropDown, false)) close();
        return;
    }
    QWidget::keyPressEvent(event);
}
