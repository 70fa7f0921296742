#include "UI/About/KelvoAboutWindowController.h"

#include <QGuiApplication>
#include <QScreen>

#include "UI/About/AboutWindow.h"

KelvoAboutWindowController& KelvoAboutWindowController::shared() {
    // Never destroyed: its window must not outlive the application object at exit.
    static KelvoAboutWindowController* const controller = new KelvoAboutWindowController;
    return *controller;
}

KelvoAboutWindowController::~KelvoAboutWindowController() {
    delete m_window;
}

void KelvoAboutWindowController::show() {
    if (!m_window) {
        m_window = new AboutWindow;
        // Centred only when it is made; afterwards it opens wherever the user last moved it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
