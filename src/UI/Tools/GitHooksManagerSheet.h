#pragma once

#include "Core/Models/ToolModels.h"
#include "UI/RefSheets/RecordListModel.h"
#include "UI/Tools/HookTemplates.h"

#include <QDialog>

#include <optional>

class EditableTextEditor;
class ElidedLabel;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class WorkspaceStore;

// The hooks of the active repository (git's hooks folder and .husky): listed with switches, edited,
// deleted, and created from templates. It shows the store's `gitHooks` and calls the store's operations;
// an unsaved edit is dropped when another hook is selected.
class GitHooksManagerSheet final : public QDialog {
public:
    explicit GitHooksManagerSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    const std::optional<QString>& selectedHookPath() const { return m_selectedHookPath; }
    // Creates the hook of that template, asking first when a hook of its name exists.
    void createTemplate(const QString& hookName, const QString& script);

private:
    QWidget* buildHeader();
    QWidget* buildDetail();
    std::optional<GitHookItem> selectedHook() const;
    void showHooks();
    void select(const std::optional<QString>& path, bool loadEditor);
    void showSelection();
    void saveScript();
    void deleteSelected();
    // Selects the hook of the template being saved once the list shows it holding the template.
    void selectSavedTemplate();

    WorkspaceStore& m_store;
    RecordListModel<GitHookItem> m_model;
    std::optional<QString> m_selectedHookPath;
    QListView* m_list;
    QStackedWidget* m_detail;
    QWidget* m_emptyDetail;
    QWidget* m_editorPage;
    ElidedLabel* m_hookName;
    QPushButton* m_deleteButton;
    QPushButton* m_saveButton;
    QLabel* m_notKeepableNote;
    EditableTextEditor* m_editor;
    std::optional<HookTemplate> m_templateBeingSaved;
};
