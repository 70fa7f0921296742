#include "UI/MainWindow/SheetFocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The modal dialog that blocks `window`, if one does.
QWidget* blockingDialog(const QWidget& window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == &window || !modal->isVisible()) return nullptr;
    if (modal->windowModality() == Qt::ApplicationModal) return modal;
    const QWidget* parent = modal->parentWidget();
    return parent && parent->window() == &window ? modal : nullptr;
}

}  // namespace

SheetFocusKeeper::SheetFocusKeeper(QWidget& window) : QObject(&window), m_window(window) {
    m_window.installEventFilter(this);
}

bool SheetFocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::WindowActivate) {
        if (QWidget* dialog = blockingDialog(m_window)) {
            // On a later turn: the activation being delivered now must finish before the next one starts.
            QMetaObject::invokeMethod(
                dialog,
                [dialog = QPointer<QWidget>(dialog)] {
                    if (!dialog || !dialog->isVisible()) return;
                    dialog->raise();
                    dialog->activateWindow();
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
