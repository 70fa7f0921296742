#pragma once

#include <QDialog>

class ConflictResolverSession;
class QStackedLayout;
class WorkspaceStore;

// The merge conflict resolver of one file: the header, the content of the chosen mode ("Visual 3-Way",
// "Hunk Cards" or "4-Pane Editor") over the sheet's own working copy of the file, and the footer that
// saves and stages the result. A failed save keeps the sheet open with every choice. A binary or
// non-UTF-8 file offers only taking one side whole.
class ConflictResolverSheet final : public QDialog {
    Q_OBJECT
public:
    ConflictResolverSheet(WorkspaceStore& store, const QString& filePath, QWidget* parent = nullptr);

    ConflictResolverSession& session() const { return *m_session; }

private:
    void showContent();
    QWidget* wholeSidePanel();
    void save();

    WorkspaceStore& m_store;
    ConflictResolverSession* m_session;
    QStackedLayout* m_content;
    QWidget* m_shownContent = nullptr;
    QString m_shownKey;
};
