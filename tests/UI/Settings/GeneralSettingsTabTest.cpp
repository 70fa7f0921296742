#include "GeneralSettingsTabTestSupport.h"

#include "Core/Platform/KelvoUpdaterController.h"
#include "UI/DesignSystem/CompactButton.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace {

QStringList labelsOf(const QComboBox& picker) {
    QStringList labels;
    for (int row = 0; row < picker.count(); ++row) labels << picker.itemText(row);
    return labels;
}

QComboBox* picker(QWidget& tab, const char* name) { return tab.findChild<QComboBox*>(QString::fromUtf8(name)); }

// Picks a row the way the person does, so the tab stores it.
void pick(QComboBox& box, const QString& label) {
    const int row = box.findText(label);
    ASSERT_GE(row, 0) << label.toStdString();
    box.setCurrentIndex(row);
    emit box.activated(row);
}

}  // namespace

// While nothing is chosen the pickers show what this desktop has: the first editor installed, the desktop's
// terminal and meld.
TEST_F(GeneralSettingsTabTest, AbsentKeysShowTheirDefaultsAndOpeningWritesNothing) {
    programs.addProgram("zed");
    programs.addProgram("code");
    programs.addProgram("meld");
    GeneralSettingsTab& tab = makeTab();
    tab.show();
    struct Case {
        const char* picker;
        QVariant shown;
    };
    for (const Case& c : {Case{"preferredEditorPicker", "Visual Studio Code"}, Case{"preferredTerminalPicker", "Terminal"},
                          Case{"preferredMergeToolPicker", "Meld"}, Case{"autoFetchPicker", 5}}) {
        EXPECT_EQ(picker(tab, c.picker)->currentData(), c.shown) << c.picker;
    }
    EXPECT_EQ(picker(tab, "autoFetchPicker")->currentText(), "Every 5 minutes");
    QSettings settings;
    for (const QString& key : keys) EXPECT_FALSE(settings.contains(key)) << key.toStdString();
    // Kept, but nothing acts on it: the tab says so.
    EXPECT_TRUE(tab.findChild<QLabel*>("autoFetchNote")->text().contains("not applied"));
}

// The pickers offer what this machine runs, under the names it runs them by: no application of another
// desktop, and no other desktop's name for one here (meld is not "Kaleidoscope"). The choice shown while
// nothing is stored is a row of its own, marked, when it is not installed.
TEST_F(GeneralSettingsTabTest, PickersOfferWhatThisMachineRunsAndStoreBareNames) {
    programs.addProgram("code");
    programs.addProgram("meld");
    programs.addProgram("warp-terminal");
    // Only the fake programs: the machine's own terminal would otherwise be found.
    qputenv("PATH", programs.programFolder().toUtf8());
    GeneralSettingsTab& tab = makeTab();
    for (const bool shown : {false, true}) {
        if (shown) tab.show();
        EXPECT_EQ(labelsOf(*picker(tab, "preferredEditorPicker")), (QStringList{"Visual Studio Code (Installed)"}));
        EXPECT_EQ(labelsOf(*picker(tab, "preferredMergeToolPicker")),
                  (QStringList{"Visual Studio Code (Installed)", "Meld (Installed)"}));
        EXPECT_EQ(labelsOf(*picker(tab, "preferredTerminalPicker")),
                  (QStringList{"Warp (Installed)", "Terminal (Not Installed)"}));
    }

    QSettings settings;
    struct Case {
        const char* picker;
        const char* row;
        const char* key;
        QVariant stored;
    };
    for (const Case& c : {Case{"preferredEditorPicker", "Visual Studio Code (Installed)", "kelvo.preferredEditor",
                               "Visual Studio Code"},
                          Case{"preferredMergeToolPicker", "Meld (Installed)", "kelvo.preferredMergeTool", "Meld"},
                          Case{"preferredTerminalPicker", "Terminal (Not Installed)", "kelvo.preferredTerminal", "Terminal"},
                          Case{"autoFetchPicker", "Off", "kelvo.autoFetchMinutes", 0},
                          Case{"autoFetchPicker", "Every 30 minutes", "kelvo.autoFetchMinutes", 30}}) {
        pick(*picker(tab, c.picker), c.row);
        EXPECT_EQ(settings.value(c.key), c.stored) << c.row;
    }
}

TEST_F(GeneralSettingsTabTest, AStoredNameThatMatchesNoRowStaysAsItIs) {
    QSettings().setValue("kelvo.preferredEditor", "Emacs");
    GeneralSettingsTab& tab = makeTab();
    tab.show();
    EXPECT_EQ(picker(tab, "preferredEditorPicker")->currentText(), "Emacs (Not Installed)");
    EXPECT_EQ(picker(tab, "preferredEditorPicker")->currentData(), "Emacs");
    EXPECT_EQ(QSettings().value("kelvo.preferredEditor"), "Emacs");
}

TEST_F(GeneralSettingsTabTest, AChoiceTheUserMadeIsKeptWhateverIsInstalled) {
    programs.addProgram("code");
    programs.addProgram("meld");
    QSettings settings;
    settings.setValue("kelvo.preferredEditor", "Cursor");
    settings.setValue("kelvo.preferredTerminal", "iTerm2");
    settings.setValue("kelvo.preferredMergeTool", "Kaleidoscope");
    GeneralSettingsTab& tab = makeTab();
    tab.show();
    EXPECT_EQ(picker(tab, "preferredEditorPicker")->currentData(), "Cursor");
    EXPECT_EQ(picker(tab, "preferredTerminalPicker")->currentData(), "iTerm2");
    EXPECT_EQ(picker(tab, "preferredMergeToolPicker")->currentData(), "Kaleidoscope");
    EXPECT_EQ(settings.value("kelvo.preferredEditor"), "Cursor");
    // Each stored choice is a row of its own after what is installed: bare while it starts something here
    // under another desktop's name (meld), marked when it starts nothing.
    EXPECT_EQ(labelsOf(*picker(tab, "preferredMergeToolPicker")),
              (QStringList{"Visual Studio Code (Installed)", "Meld (Installed)", "Kaleidoscope"}));
    EXPECT_EQ(labelsOf(*picker(tab, "preferredEditorPicker")),
              (QStringList{"Visual Studio Code (Installed)", "Cursor (Not Installed)"}));
}

// With nothing installed and nothing stored, no row reads as an application that runs here.
TEST_F(GeneralSettingsTabTest, WithNothingInstalledTheDefaultsShowAsNotInstalled) {
    qputenv("PATH", programs.programFolder().toUtf8());  // the fake folder, empty
    GeneralSettingsTab& tab = makeTab();
    tab.show();
    struct Case {
        const char* picker;
        QStringList rows;
        QVariant shown;
    };
    for (const Case& c : {Case{"preferredEditorPicker", {"Cursor (Not Installed)"}, "Cursor"},
                          Case{"preferredTerminalPicker", {"Terminal (Not Installed)"}, "Terminal"},
                          Case{"preferredMergeToolPicker", {"Meld (Not Installed)"}, "Meld"}}) {
        EXPECT_EQ(labelsOf(*picker(tab, c.picker)), c.rows) << c.picker;
        EXPECT_EQ(picker(tab, c.picker)->currentData(), c.shown) << c.picker;
    }
    QSettings settings;
    for (const QString& key : keys) EXPECT_FALSE(settings.contains(key)) << key.toStdString();
}

TEST_F(GeneralSettingsTabTest, TheUpdatesSectionSaysPlainlyWhenChecksAreNotConfigured) {
    if (KelvoUpdaterController::shared().isConfigured()) GTEST_SKIP() << "this build names an update feed";
    GeneralSettingsTab& tab = makeTab();
    tab.show();
    QStringList texts;
    for (const QLabel* label : tab.findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains("Software Updates")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Update checks are not configured in this build.")) << texts.join(" | ").toStdString();
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains("EdDSA")) << text.toStdString();
        EXPECT_FALSE(text.contains("Update Check 1")) << text.toStdString();
    }
}

TEST_F(GeneralSettingsTabTest, TheLauncherSectionInstallsAndRemovesTheLauncher) {
    GeneralSettingsTab& tab = makeTab();
    tab.show();
    auto* install = tab.findChild<CompactButton*>("cliInstallButton");
    auto* uninstall = tab.findChild<CompactButton*>("cliUninstallButton");
    auto* status = tab.findChild<QLabel*>("cliStatusLabel");
    EXPECT_EQ(install->text(), "Install CLI Tool");
    EXPECT_FALSE(uninstall->isVisible());
    EXPECT_TRUE(tab.findChild<QLabel*>("cliNotInstalledLabel")->isVisible());

    install->click();
    const QString path = QDir::homePath() + "/.local/bin/kelvogit";
    EXPECT_EQ(install->text(), "Reinstall");
    EXPECT_TRUE(uninstall->isVisible());
    EXPECT_EQ(tab.findChild<QLabel*>("cliInstalledLabel")->text(), "Installed at " + path);
    EXPECT_EQ(status->text(), "Installed `kelvogit` to " + path + ". Ensure ~/.local/bin is in your $PATH.");

    uninstall->click();
    EXPECT_EQ(install->text(), "Install CLI Tool");
    EXPECT_FALSE(uninstall->isVisible());
    EXPECT_EQ(status->text(), "Removed `kelvogit` CLI helper.");
    EXPECT_FALSE(QFile::exists(path));
}
