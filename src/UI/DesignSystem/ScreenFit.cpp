#include "UI/DesignSystem/ScreenFit.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace ScreenFit {

Sizes within(QSize minimum, QSize preferred, QSize available, QSize frame) {
    const QSize room = (available - frame).expandedTo(QSize(0, 0));
    const QSize fittedMinimum = minimum.boundedTo(room);
    return {fittedMinimum, preferred.boundedTo(room).expandedTo(fittedMinimum)};
}

namespace {

// The window a sheet opens over; none for a window of its own.
const QWidget* ownerOf(const QWidget& window) {
    return window.parentWidget() ? window.parentWidget()->window() : nullptr;
}

// The title bar and borders the window manager has given the window so far: none until it has framed it.
QSize ownFrameOf(const QWidget& window) { return window.frameGeometry().size() - window.geometry().size(); }

// The frame to leave room for. A sheet not framed yet, shown or not, has none of its own to measure, so
// the frame of the window it opens over stands in for it.
QSize frameOf(const QWidget& window) {
    const QSize own = ownFrameOf(window);
    const QWidget* owner = ownerOf(window);
    return own.isNull() && owner ? ownFrameOf(*owner) : own;
}

class Fitter final : public QObject {
public:
    Fitter(QWidget& window, QSize minimum, QSize preferred, bool fixed)
        : QObject(&window), m_window(window), m_minimum(minimum), m_preferred(preferred), m_fixed(fixed) {
        m_window.installEventFilter(this);
        fit(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window || !m_window.isWindow()) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Show) {
            // A sheet is sized against the frame of the window it opens over until it has a frame of its
            // own, which may be taller: a window manager draws a maximised window with less of a frame.
            keepWithinAreaWhileFraming(true);
        } else if (event->type() == QEvent::WindowStateChange && !ownerOf(m_window)) {
            // A window manager that maximised a window asked to be as large as the screen's area before
            // it had framed it brings it back at that size, its title bar past the area.
            const auto oldState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if ((oldState & enlarged) && !(m_window.windowState() & enlarged)) keepWithinAreaWhileFraming(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The available area of the screen the window opens on: a sheet opens on the screen of the window it
    // opens over, whatever screen its own surface was made on.
    QRect area() const {
        const QWidget* owner = ownerOf(m_window);
        const QScreen* screen = (owner ? owner : &m_window)->screen();
        return screen ? screen->availableGeometry() : QRect();
    }

    // At first the window takes the size it asks for; later it keeps the size the user gave it where that
    // still fits.
    void fit(bool initially) {
        const QRect available = area();
        if (available.isEmpty()) return;
        const Sizes sizes = within(m_minimum, m_preferred, available.size(), frameOf(m_window));
        if (m_fixed) {
            m_window.setFixedSize(sizes.size);
            return;
        }
        m_window.setMinimumSize(sizes.minimum);
        const QSize room = (available.size() - frameOf(m_window)).expandedTo(sizes.minimum);
        m_window.resize(initially ? sizes.size : m_window.size().boundedTo(room));
    }

    static constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

    // The frame the window ends up with is known only once the window manager is done with it: a window
    // being shown is done with once it is framed; one brought back to its normal frame is watched for as
    // long as a window manager may take.
    void keepWithinAreaWhileFraming(bool untilFramed) {
        delete m_framing;
        m_framing = new QObject(this);
        whileFraming(*m_framing, [this, untilFramed] {
            if (m_window.windowState() & (enlarged | Qt::WindowMinimized)) return false;
            fit(false);
            moveIntoArea();
            return untilFramed && !ownFrameOf(m_window).isNull();
        });
    }

    void moveIntoArea() {
        const QRect available = area();
        const QRect frame = m_window.frameGeometry();
        if (available.isEmpty() || available.contains(frame)) return;
        const int lastLeft = std::max(available.left(), available.right() + 1 - frame.width());
        const int lastTop = std::max(available.top(), available.bottom() + 1 - frame.height());
        m_window.move(std::clamp(frame.left(), available.left(), lastLeft), std::clamp(frame.top(), available.top(), lastTop));
    }

    QWidget& m_window;
    const QSize m_minimum;
    const QSize m_preferred;
    const bool m_fixed;
    QPointer<QObject> m_framing;
};

}  // namespace

void sizeRange(QWidget& window, QSize minimum, QSize preferred) { new Fitter(window, minimum, preferred, false); }

void fixedSize(QWidget& window, QSize size) { new Fitter(window, size, size, true); }

void whileFraming(QObject& context, std::function<bool()> step) {
    static constexpr int interval = 50;  // ms between looks at the frame
    static constexpr int looks = 40;     // a window manager that has not framed it by then never will
    if (step()) return;
    auto* timer = new QTimer(&context);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step), count = 0]() mutable {
        if (step() || ++count >= looks) timer->deleteLater();
    });
    timer->start();
}

}  // namespace ScreenFit
