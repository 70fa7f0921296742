#pragma once

#include <QTimer>
#include <QWidget>

class ContentUnavailableView;
class DesignButton;
class QListView;
class QStackedWidget;
class StashListModel;
class WorkspaceStore;

// The stash column: a header with "Save Stash" (while the working copy has changes) and the active
// repository's stashes, newest first. A click chooses a stash; a right click applies, pops or drops the
// stash under the pointer at once. Each time the column is shown the chosen stash's files are loaded.
class StashListView final : public QWidget {
    Q_OBJECT
public:
    explicit StashListView(WorkspaceStore& store, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {340, 600}; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void showContextMenu(const QPoint& position);

    WorkspaceStore& m_store;
    StashListModel* m_model;
    DesignButton* m_saveStash;
    QStackedWidget* m_content;
    ContentUnavailableView* m_empty;
    QListView* m_list;
    QTimer m_dateTimer;
};
