#include "UI/App/InitialVisibleFrameConfigurator.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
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
    m_available = screen->availableGeometry();
    // The window manager frames the window some time after it is shown, and only then are the frame's
    // sizes known. Until then the window fits as if it had no frame; each time the frame is found to
    // differ, it is fitted again, so the frame with its title bar ends inside the available area.
    auto* settle = new QTimer(this);
    settle->setInterval(settleInterval);
    connect(settle, &QTimer::timeout, this, [this, settle, ticks = 0]() mutable {
        if (fitFrame() || ++ticks >= settleTicks) settle->deleteLater();
    });
    settle->start();
    fitFrame();
}

bool InitialVisibleFrameConfigurator::fitFrame() {
    const QRect frame = m_window.frameGeometry();
    const QRect client = m_window.geometry();
    const QMargins decoration(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                              frame.bottom() - client.bottom());
    const QRect fitted = m_available.marginsRemoved(decoration);
    if (client != fitted) m_window.setGeometry(fitted);
    return !decoration.isNull();
}
