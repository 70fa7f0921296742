#pragma once

#include <QList>
#include <QWidget>

#include <optional>

struct ApplicationSearchPaths;
class CompactButton;
class KelvoUpdaterController;
class QComboBox;
class QLabel;
class SettingsForm;
class WorkspaceStore;

// The General tab of the settings window: the external editor, terminal and diff tool (those this machine
// runs, marked " (Installed)", and the choice in force when it is none of them as a row of its own, marked
// " (Not Installed)" when it starts nothing), the background auto-fetch interval, the `kelvogit` launcher and
// software updates. Each picker shows its key's stored value, or the default while the key is absent, and
// writes the key only when the person picks a row. Showing the tab detects the applications and the
// launcher again.
class GeneralSettingsTab final : public QWidget {
    Q_OBJECT
public:
    // The tab reads nothing of the store; it takes it as every tab of the window does.
    GeneralSettingsTab(WorkspaceStore& store, QWidget* parent = nullptr);

    // Detects the installed editors, terminals and diff tools and the launcher again, as showing the tab does.
    void refreshDetections();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addApplicationsSection(SettingsForm& form);
    void addCommandLineToolSection(SettingsForm& form);
    void addUpdatesSection(SettingsForm& form);
    // Supporting texts in the palette's secondary colour, kept in step with palette changes.
    QLabel* secondaryLabel(const QString& text, qreal points, const char* objectName, QWidget* parent);
    void applyColors();
    // Fills the editor, diff tool and terminal pickers from what `searchPaths` holds now.
    void reloadApplicationPickers(const ApplicationSearchPaths& searchPaths);
    void showCommandLineToolState();
    void installCommandLineTool();
    void uninstallCommandLineTool();

    KelvoUpdaterController& m_updater;
    std::optional<QString> m_cliInstalledPath;
    QString m_cliStatusMessage;

    QList<QLabel*> m_secondaryLabels;
    QLabel* m_updateFeedLabel = nullptr;
    QComboBox* m_editorPicker = nullptr;
    QComboBox* m_diffToolPicker = nullptr;
    QComboBox* m_terminalPicker = nullptr;
    QWidget* m_cliInstalledRow = nullptr;
    QLabel* m_cliInstalledLabel = nullptr;
    QLabel* m_cliNotInstalledLabel = nullptr;
    QLabel* m_cliStatusLabel = nullptr;
    CompactButton* m_cliInstallButton = nullptr;
    CompactButton* m_cliUninstallButton = nullptr;
};
