#pragma once

#include "Core/Models/ToolModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class WorkspaceStore;

// The submodules of the active repository: listed with state, branch, commit and URL, initialised and
// updated, synced, opened as tabs or removed (after asking), and new ones added below. It shows what the
// store lists and calls the store's operations; it never runs git.
class SubmodulesManagerSheet final : public QDialog {
public:
    explicit SubmodulesManagerSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* buildHeader();
    QWidget* buildAddForm();
    QWidget* buildFooter();
    void showDetails();
    void updateEnabledButtons();
    void confirmRemoval(const SubmoduleDetail& detail);
    void addSubmodule();

    WorkspaceStore& m_store;
    RecordListModel<SubmoduleDetail> m_model;
    QStackedWidget* m_content;
    QWidget* m_loadingPage;
    QWidget* m_emptyPage;
    QListView* m_list;
    QList<QPushButton*> m_startButtons;
    QLineEdit* m_newURL;
    QLineEdit* m_newPath;
    QLineEdit* m_newBranch;
    QPushButton* m_addButton;
};
