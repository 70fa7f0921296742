#pragma once

#include "Core/Models/RefModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

#include <optional>

class LineLimitedLabel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedLayout;
class WorkspaceStore;

// The remotes of the active repository: listed with their fetch URLs (credentials masked), each copied,
// given a new URL in place or removed, and new ones added below. Every change is one store operation,
// which reports in a toast and reloads the list; the sheet never waits for it.
class RemotesManagerSheet final : public QDialog {
public:
    explicit RemotesManagerSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    const std::optional<QString>& editingRemoteName() const { return m_editingRemoteName; }

private:
    QWidget* buildHeader();
    QWidget* buildAddSection();
    void showRemotes();
    void showEditor();
    void startEditing(const GitRemote& remote);
    void stopEditing();
    void saveURL();
    void copyURL(const GitRemote& remote);
    void addRemote();
    void validateNewRemote();

    WorkspaceStore& m_store;
    RecordListModel<GitRemote> m_model;
    std::optional<QString> m_editingRemoteName;
    QString m_editingRemoteURL;
    QStackedLayout* m_remoteArea;
    QWidget* m_emptyState;
    QListView* m_list;
    QLineEdit* m_newName;
    QLineEdit* m_newURL;
    LineLimitedLabel* m_newRemoteProblem;
    QPushButton* m_addButton;
};
