#pragma once

// The General tab over a store, with the applications it detects limited to fake ones: PATH holds the fake
// programs (and the system's own tools) and the XDG application folders only the fake ones. Every key the
// tab edits is absent at the start and removed again at the end, as is the launcher it installs.

#include <gtest/gtest.h>

#include "Core/State/WorkspaceStore.h"
#include "Core/Tools/KelvoCLIToolInstaller.h"
#include "UI/Settings/GeneralSettingsTab.h"
#include "support/FakeDesktopPrograms.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class GeneralSettingsTabTest : public testing::Test {
protected:
    static inline const QStringList keys = {"kelvo.preferredEditor", "kelvo.preferredTerminal",
                                            "kelvo.preferredMergeTool", "kelvo.autoFetchMinutes"};

    void SetUp() override {
        session = std::make_unique<FakeDesktopPrograms::SessionScope>(programs, "/usr/bin:/bin");
        clear();
        store = std::make_unique<WorkspaceStore>();
    }

    void TearDown() override {
        tab.reset();
        store.reset();
        clear();
        session.reset();
    }

    static void clear() {
        QSettings settings;
        for (const QString& key : keys) settings.remove(key);
        KelvoCLIToolInstaller::uninstall();
    }

    GeneralSettingsTab& makeTab() {
        tab = std::make_unique<GeneralSettingsTab>(*store);
        tab->resize(610, 450);
        return *tab;
    }

    FakeDesktopPrograms programs;
    std::unique_ptr<FakeDesktopPrograms::SessionScope> session;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<GeneralSettingsTab> tab;
};
