/*
 * Goes through both dock buttons from each mix of shown or hidden dock and active tab. A toggle
 * hides the dock only if its own tab is on screen; otherwise it shows the dock with that tab. The
 * separate console flag has to follow along and signal only real changes.
 */
#include "StoreTestSupport.h"

TEST_F(StoreTest, DockTogglesShowTheirTabOrHideTheDock) {
    struct Case {
        bool shown;
        BottomDockTab tab;
        bool terminal;  // toggle the terminal, else the console
        bool shownAfter;
        BottomDockTab tabAfter;
    };
    using enum BottomDockTab;
    for (const Case& c : {Case{false, terminal, true, true, terminal}, Case{false, console, true, true, terminal},
                          Case{true, terminal, true, false, terminal}, Case{true, console, true, true, terminal},
                          Case{false, terminal, false, true, console}, Case{false, console, false, true, console},
                          Case{true, terminal, false, true, console}, Case{true, console, false, false, console}}) {
        WorkspaceStore store;
        store.setIsBottomDockPresented(c.shown);
        store.setActiveBottomDockTab(c.tab);
        // The console counts as presented only when the dock is shown with its tab; the starting
        // state has to respect that before the spy begins counting.
        store.setIsActivityConsolePresented(c.shown && c.tab == console);
        QSignalSpy consoleChanges(&store, &WorkspaceStore::isActivityConsolePresentedChanged);
        if (c.terminal)
            store.toggleEmbeddedTerminal();
        else
            store.toggleBottomGitConsole();
        const std::string label = std::to_string(c.shown) + rawValue(c.tab).toStdString() + std::to_string(c.terminal);
        EXPECT_EQ(store.isBottomDockPresented(), c.shownAfter) << label;
        EXPECT_EQ(store.activeBottomDockTab(), c.tabAfter) << label;
        const bool consoleAfter = c.shownAfter && c.tabAfter == console;
        EXPECT_EQ(store.isActivityConsolePresented(), consoleAfter) << label;
        // Going from a shown console to the terminal changes the flag once. Opening the terminal
        // from a hidden dock leaves it false, so no signal is expected, even if the console tab
        // was active.
        EXPECT_EQ(consoleChanges.count(), (c.shown && c.tab == console) == consoleAfter ? 0 : 1) << label;
    }
}
