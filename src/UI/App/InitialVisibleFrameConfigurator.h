#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class QSettings;
class QWidget;

// Fills the screen's available area (all of it but panels and docks) with a main window, once per user
// account: the first time a window it watches is shown, unless the user default
// "kelvo.window.didApplyInitialVisibleFrame" says it was done before. The key is written before the frame
// is applied, so a quit in between still counts; with no screen at all nothing is written and the next
// window tries again.
//
// Every later launch keeps the size and place the window was left at: the frame is saved under
// "kelvo.window.frame" when the window is closed and when the application quits, and given back when the
// window is first shown, within a screen there is now. Until a frame is saved, the window keeps the size it
// opens at. Beside it, under "kelvo.window.normalFrame", is the last frame the window had neither maximised
// nor full screen: a window left so opens so, and comes back from it to that frame.
//
// The application installs it on the main windows it opens; windows made elsewhere (tests) keep their size.
class InitialVisibleFrameConfigurator final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* appliedKey = "kelvo.window.didApplyInitialVisibleFrame";
    static constexpr const char* frameKey = "kelvo.window.frame";
    static constexpr const char* normalFrameKey = "kelvo.window.normalFrame";

    // Watches `window`, which owns the configurator.
    explicit InitialVisibleFrameConfigurator(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowAttached();
    // Fits the window and its frame into the available area; answers whether the frame is known yet.
    bool fitFrame();
    void restoreFrame(const QSettings& settings);
    void saveFrame();
    bool isPlain() const;
    // The frame the window comes back to from maximised or full screen.
    QRect normalFrame() const;

    QWidget& m_window;
    QRect m_available;
    QRect m_normalFrame;
    QTimer m_normalFrameSettling;
    bool m_didNotify = false;
};
