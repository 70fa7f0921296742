#include "UI/App/InitialVisibleFrameConfigurator.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>

InitialVisibleFrameConfigurator::InitialVisibleFrameConfigurator(QWidget& window)
    : QObject(&window), m_window(window) {
    m_window.installEventFilter(this);
}

bool InitialVisibleFrameConfigurator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Show && !m_didNotify) {
        // One report per window: showing it again after hiding it changes nothing.
        m_didNotify = true;
        m_window.removeEventFilter(this);
        windowAttached();
    }
    return QObject::eventFilter(watched, event);
}

void InitialVisibleFrameConfigurator::windowAttached() {
    QSettings settings;
    if (settings.value(appliedKey, false).toBool()) return;
    QScreen* screen = m_window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;

    settings.setValue(appliedKey, true);
    settings.sync();
    const QRect available = screen->availableGeometry();
    // On a later turn, once the window is on screen and its frame is known: the frame, title bar included,
    // fills the available area.
    QTimer::singleShot(0, &m_window, [window = &m_window, available] {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        const QMargins decoration(client.left() - frame.left(), client.top() - frame.top(),
                                  frame.right() - client.right(), frame.bottom() - client.bottom());
        window->setGeometry(available.marginsRemoved(decoration));
    });
}
