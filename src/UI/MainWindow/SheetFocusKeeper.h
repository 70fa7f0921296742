#pragma once

#include <QObject>

class QWidget;

// Keeps the keyboard with a sheet while it blocks its window. A click on the blocked window makes the
// window manager activate that window, and Qt drops the keys a blocked window receives, so Escape and
// Return would reach nothing; the keeper hands the activation straight back to the sheet (or any other
// modal dialog over the window, such as a folder chooser).
class SheetFocusKeeper final : public QObject {
    Q_OBJECT
public:
    // Watches `window`, which owns the keeper.
    explicit SheetFocusKeeper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
};
