#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QTemporaryDir>

#include <string>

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

// The laptop's screen and the smallest one, for the tests of what fits where; fails the test for each
// one missing.
QList<QScreen*> smallScreens();
// A screen's available size as "1366x768", for a test's trace.
std::string sizeName(const QScreen& screen);

}  // namespace TestScreens
