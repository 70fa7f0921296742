#pragma once

#include <QByteArray>
#include <QRect>
#include <QTemporaryDir>

class QScreen;

// The screens of the offscreen desktop every test runs on: a large desktop screen first, the primary one,
// on which every window has the room its design asks for; then a laptop's and one of the main window's
// smallest size, side by side to its right, for the tests of what fits where.
namespace TestScreens {

inline constexpr QRect desktopGeometry{0, 0, 2560, 1440};
inline constexpr QRect laptopGeometry{2560, 0, 1366, 768};
inline constexpr QRect smallestGeometry{2560 + 1366, 0, 1040, 650};

// The offscreen platform's configuration naming these screens, kept for as long as the value lives.
class Desktop {
public:
    Desktop();
    // The value for QT_QPA_PLATFORM.
    QByteArray platform() const;

private:
    QTemporaryDir m_folder;
};

// The screen with that geometry; fails the test when there is none.
QScreen* screenAt(const QRect& geometry);

}  // namespace TestScreens
