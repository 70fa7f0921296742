#pragma once

#include <QWidget>

class DesignButton;
class EditableTextEditor;
class QComboBox;
class QLineEdit;
class SettingsForm;
class WorkspaceStore;

// The AI back end (preset, endpoint, model and the key kept in the system keyring) and the commit-message
// templates of the store. Nothing here talks to an AI service: the store's AI operations read these
// choices when they run.
class AITemplatesSettingsTab final : public QWidget {
    Q_OBJECT
public:
    explicit AITemplatesSettingsTab(WorkspaceStore& store, QWidget* parent = nullptr);

    // The short label a new template gets from its name: its first 14 user-perceived characters.
    static QString shortLabelForName(const QString& name);
    // The prompt a new template starts with.
    static QString promptForName(const QString& name);

private:
    void buildProviderSection(SettingsForm& form);
    void buildTemplatesSection(SettingsForm& form);
    // A new preset picked: its default endpoint and model replace whatever was typed before.
    void choosePreset(int row);
    // Shows the endpoint and model only for presets that call an endpoint, the key only where one is sent.
    void showPresetFields();
    void loadStoredKey();
    void showTemplates();
    void editSelectedPrompt();
    QString shownPrompt() const;
    void addTemplate();

    WorkspaceStore& m_store;
    QComboBox* m_engine = nullptr;
    QLineEdit* m_endpoint = nullptr;
    QLineEdit* m_model = nullptr;
    QLineEdit* m_key = nullptr;
    QWidget* m_endpointRow = nullptr;
    QWidget* m_modelRow = nullptr;
    QWidget* m_keyRow = nullptr;
    bool m_keyEdited = false;

    QComboBox* m_templatePicker = nullptr;
    QWidget* m_promptRow = nullptr;
    EditableTextEditor* m_prompt = nullptr;
    bool m_showingTemplate = false;
    QLineEdit* m_newTemplateName = nullptr;
    DesignButton* m_addTemplate = nullptr;
    DesignButton* m_deleteTemplate = nullptr;
};
