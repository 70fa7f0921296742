#pragma once

#include "Core/Models/CommitModels.h"

#include <QWidget>

class DesignButton;
class ElidedLabel;
class GiveWayLadder;
class LineLimitedLabel;
class QHBoxLayout;
class QLabel;
class SignatureBadge;
class WorkspaceStore;

// The top of the commit detail: ref pills, up to two lines of subject and three of body, a cut one ending
// with an ellipsis (both selectable), the signature badge, the "Explain" and copy-SHA buttons, then author,
// date and parents. Every text from the repository is shown as plain text. A narrow card shows the parents
// without their "Parents:" label first, then the "Explain" button as its symbol alone, then a merge's first
// parent alone followed by "…", and only then shortens the ref pills' names and the author and address
// with "…"; the date and the SHAs are never cut.
class CommitMetadataCard final : public QWidget {
    Q_OBJECT
public:
    explicit CommitMetadataCard(WorkspaceStore& store, QWidget* parent = nullptr);

    void setCommit(const Commit& commit);
    // "Parents: " (unless not `labelled`) and the short form of each parent, joined by ", "; empty for a
    // root commit. With `firstOnly`, a merge shows its first parent followed by ", …".
    static QString parentsText(const QStringList& parentSHAs, bool labelled = true, bool firstOnly = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshColors();
    void showParents();
    // Until the last step is taken, the pills and the author ask for their whole widths.
    void holdNames();

    WorkspaceStore& m_store;
    Commit m_commit;
    QWidget* m_pills;
    QHBoxLayout* m_pillsRow;
    LineLimitedLabel* m_subject;
    LineLimitedLabel* m_body;
    SignatureBadge* m_signature;
    DesignButton* m_explain;
    DesignButton* m_copySHA;
    QLabel* m_authorSymbol;
    ElidedLabel* m_author;
    QLabel* m_dateSymbol;
    QLabel* m_date;
    QWidget* m_parentsGroup;
    QLabel* m_parentsSymbol;
    QLabel* m_parents;
    bool m_parentsUnlabelled = false;
    bool m_firstParentOnly = false;
    bool m_namesMayShorten = false;
    GiveWayLadder* m_ladder;
};
