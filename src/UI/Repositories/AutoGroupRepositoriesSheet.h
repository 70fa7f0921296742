#pragma once

#include "Core/Library/AutoGroupProposal.h"

#include <QDialog>
#include <QHash>
#include <QSet>

class AutoGroupRepositoriesSheetModel;
class ContentUnavailableView;
class LinkButton;
class QCheckBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class SegmentedControl;
class WorkspaceStore;

// Previews the folders the store proposes for the library, lets the user pick the strategy, narrow the
// candidates, choose and rename proposals, and applies the chosen ones in one step. Every change of a
// choice recomputes the proposals and resets the selection to the recommended one.
class AutoGroupRepositoriesSheet final : public QDialog {
    Q_OBJECT
public:
    explicit AutoGroupRepositoriesSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    const QList<AutoGroupProposal>& proposals() const { return m_proposals; }
    const QSet<QString>& selectedProposalIDs() const { return m_selectedIDs; }
    // The selected proposals, in list order, each with its typed name (trimmed) when that is not blank.
    QList<AutoGroupProposal> selectedProposals() const;

private:
    QWidget* makeOptions();
    QWidget* makeList();
    QWidget* makeFooter();

    void recomputeProposals();
    void toggleSelection(const QString& proposalID);
    void beginRename(const QString& proposalID);
    void endRename();
    void apply();
    QString shownName(const AutoGroupProposal& proposal) const;
    void showState();

    WorkspaceStore& m_store;
    AutoGroupStrategy m_strategy = AutoGroupStrategy::smart;
    bool m_onlyUngrouped = true;
    bool m_skipSingleRepoFolders = false;
    QList<AutoGroupProposal> m_proposals;
    QSet<QString> m_selectedIDs;
    QHash<QString, QString> m_customFolderNames;  // as typed, by proposal id
    std::optional<QString> m_editingID;

    QLabel* m_subtitle = nullptr;
    SegmentedControl* m_modePicker = nullptr;
    QCheckBox* m_onlyUngroupedToggle = nullptr;
    QCheckBox* m_skipSingleToggle = nullptr;
    LinkButton* m_recommendedButton = nullptr;
    LinkButton* m_selectAllButton = nullptr;
    LinkButton* m_clearButton = nullptr;
    QStackedWidget* m_content = nullptr;
    ContentUnavailableView* m_emptyView = nullptr;
    QListView* m_list = nullptr;
    AutoGroupRepositoriesSheetModel* m_model = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_applyButton = nullptr;
};
