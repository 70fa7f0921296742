#pragma once

#include <QPointer>

class AboutWindow;

// Opens the one About window of the application. The window is built on the first show() and kept for
// the life of the controller: later calls bring the same window back, where the user left it.
// Main thread only.
class KelvoAboutWindowController final {
public:
    // The application's controller, created on first use and kept until the process ends.
    static KelvoAboutWindowController& shared();

    KelvoAboutWindowController() = default;
    ~KelvoAboutWindowController();
    KelvoAboutWindowController(const KelvoAboutWindowController&) = delete;
    KelvoAboutWindowController& operator=(const KelvoAboutWindowController&) = delete;

    // Opens the About window, or brings it back to the front, and activates it.
    void show();
    // Null until the first show().
    AboutWindow* window() const { return m_window; }

private:
    QPointer<AboutWindow> m_window;
};
