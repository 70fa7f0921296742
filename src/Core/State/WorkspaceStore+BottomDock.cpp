/*
 * Toggles the bottom dock by tab: asking for the tab on show closes the dock, while asking for the
 * other one switches to it and keeps the dock open.
 */
#include "Core/State/WorkspaceStore.h"

void WorkspaceStore::toggleEmbeddedTerminal() { toggleBottomDock(BottomDockTab::terminal); }

void WorkspaceStore::toggleBottomGitConsole() { toggleBottomDock(BottomDockTab::console); }

void WorkspaceStore::toggleBottomDock(BottomDockTab tab) {
    if (m_isBottomDockPresented && m_activeBottomDockTab == tab) {
        setIsBottomDockPresented(false);  // the tab stays, for the next time the dock opens
    } else {
        setActiveBottomDockTab(tab);
        setIsBottomDockPresented(true);
    }
    // Must come after both branches, because it is derived from the state they set.
    setIsActivityConsolePresented(m_isBottomDockPresented && m_activeBottomDockTab == BottomDockTab::console);
}
