#pragma once

#include <QSize>

#include <functional>

class QObject;
class QRect;
class QWidget;

// Keeps a window or sheet within the available area (all of the screen but panels and docks) of the
// screen it opens on, so its main action is always in reach: its minimum size, its size and its place.
// A window gets the size its design asks for wherever the screen has the room; on a smaller screen it
// gives way to the screen, never the other way round.
namespace ScreenFit {

struct Sizes {
    QSize minimum;
    QSize size;
    bool operator==(const Sizes&) const = default;
};

// What a window asking for `minimum` and `preferred` gets on a screen whose available area is `available`
// once the window's frame (title bar and borders, `frame` wide and high in all) is taken off it.
Sizes within(QSize minimum, QSize preferred, QSize available, QSize frame = {});

// Gives `window` its range now, against the screen it is about to open on, and again each time it opens
// (it may open on another screen); an opening window that would reach past the area is moved into it.
// It is kept within the area while the window manager frames it, and a window of its own also when it
// comes back from maximised or full screen.
void sizeRange(QWidget& window, QSize minimum, QSize preferred);
// The same for a window of one size only.
void fixedSize(QWidget& window, QSize size);

// A window manager frames a window, or gives it back its normal frame, some time after Qt asks, and only
// then are the frame's sizes known. Calls `step` now and then every little while, as long as `context`
// lives, until it answers true or the window manager had time enough to be done.
void whileFraming(QObject& context, std::function<bool()> step);

}  // namespace ScreenFit
