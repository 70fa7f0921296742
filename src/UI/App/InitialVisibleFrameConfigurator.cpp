#include "UI/App/InitialVisibleFrameConfigurator.h"

#include "UI/DesignSystem/ScreenFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>

InitialVisibleFrameConfigurator::InitialVisibleFrameConfigurator(QWidget& window)
    : QObject(&window), m_window(window) {
    m_window.installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &InitialVisibleFrameConfigurator::saveFrame);
}

bool InitialVisibleFrameConfigurator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Show && !m_didNotify) {
        // One report per window: showing it again after hiding it changes nothing.
        m_didNotify = true;
        windowAttached();
    } else if (watched == &m_window && event->type() == QEvent::Close) {
        saveFrame();
    }
    return QObject::eventFilter(watched, event);
}

void InitialVisibleFrameConfigurator::windowAttached() {
    QSettings settings;
    // Qt's own form of a frame knows the screen it was on, and brings a frame off every screen now back
    // onto one.
    if (settings.contains(frameKey)) {
        m_window.restoreGeometry(settings.value(frameKey).toByteArray());
        return;
    }
    if (settings.value(appliedKey, false).toBool()) return;
    QScreen* screen = m_window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;

    settings.setValue(appliedKey, true);
    settings.sync();
    m_available = screen->availableGeometry();
    // Until the window manager has framed the window it fits as if it had no frame; each time the frame is
    // found to differ, it is fitted again, so the frame with its title bar ends inside the available area.
    ScreenFit::whileFraming(*this, [this] { return fitFrame(); });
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

void InitialVisibleFrameConfigurator::saveFrame() {
    if (!m_didNotify) return;  // never shown: nothing of the user's to keep
    QSettings settings;
    settings.setValue(frameKey, m_window.saveGeometry());
    settings.sync();
}
