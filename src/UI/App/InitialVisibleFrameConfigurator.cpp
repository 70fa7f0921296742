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
    // A window manager maximising a window gives it the whole area first and says it is maximised only
    // then, so a frame counts as the normal one once the window has kept it, neither maximised nor full
    // screen, a little while.
    static constexpr int settling = 250;  // ms
    m_normalFrameSettling.setSingleShot(true);
    m_normalFrameSettling.setInterval(settling);
    connect(&m_normalFrameSettling, &QTimer::timeout, this, [this] {
        if (isPlain()) m_normalFrame = m_window.geometry();
    });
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
    } else if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                        event->type() == QEvent::WindowStateChange)) {
        if (isPlain()) m_normalFrameSettling.start();
        else m_normalFrameSettling.stop();
    }
    return QObject::eventFilter(watched, event);
}

void InitialVisibleFrameConfigurator::windowAttached() {
    QSettings settings;
    // Qt's own form of a frame knows the screen it was on, and brings a frame off every screen now back
    // onto one.
    if (settings.contains(frameKey)) {
        restoreFrame(settings);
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

void InitialVisibleFrameConfigurator::restoreFrame(const QSettings& settings) {
    m_window.restoreGeometry(settings.value(frameKey).toByteArray());
    if (isPlain()) return;
    // The frame Qt kept as the normal one may be the maximised one. The window is given the frame the
    // user left before it is enlarged again, as Qt restores it, so the window manager brings it back to
    // that frame later; unless that frame is on another screen than the one Qt chose, which may be gone.
    const QRect normal = settings.value(normalFrameKey).toRect();
    const QScreen* screen = QGuiApplication::screenAt(m_window.geometry().center());
    if (normal.isEmpty() || !screen || QGuiApplication::screenAt(normal.center()) != screen) return;
    m_normalFrame = normal;
    const Qt::WindowStates enlarged = m_window.windowState();
    m_window.setWindowState(Qt::WindowNoState);
    m_window.setGeometry(normal);
    m_window.setWindowState(enlarged);
}

void InitialVisibleFrameConfigurator::saveFrame() {
    if (!m_didNotify) return;  // never shown: nothing of the user's to keep
    QSettings settings;
    settings.setValue(frameKey, m_window.saveGeometry());
    if (const QRect normal = normalFrame(); !normal.isEmpty()) settings.setValue(normalFrameKey, normal);
    settings.sync();
}

bool InitialVisibleFrameConfigurator::isPlain() const {
    return !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

QRect InitialVisibleFrameConfigurator::normalFrame() const { return isPlain() ? m_window.geometry() : m_normalFrame; }
