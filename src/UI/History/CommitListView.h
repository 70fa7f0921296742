#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class BisectStatusBannerView;
class CommitListModel;
class CommitRowDelegate;
class ContentUnavailableView;
class HistorySearchHeaderView;
class QListView;
class QStackedWidget;
class WorkspaceStore;

// The history column: the bisect banner while a bisect runs, the search header, and the commits the
// store lists (filteredCommits), one painted row each. A click selects a commit, a right click offers the
// commit's actions, and at the end of a full page a button asks for 250 more commits. The relative dates
// of the visible rows are repainted once a minute.
class CommitListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int dateRefreshMilliseconds = 60'000;

    CommitListView(WorkspaceStore& store, const QString& scopeTitle, QWidget* parent = nullptr);

    void setScopeTitle(const QString& scopeTitle);
    const QString& scopeTitle() const;
    QSize sizeHint() const override { return {420, 600}; }

    const CommitListModel& model() const { return *m_model; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followRows();
    void showContextMenu(const QPoint& position);

    WorkspaceStore& m_store;
    CommitListModel* m_model;
    CommitRowDelegate* m_delegate;
    BisectStatusBannerView* m_banner;
    HistorySearchHeaderView* m_header;
    QStackedWidget* m_content;
    ContentUnavailableView* m_empty;
    QListView* m_list;
    QTimer m_dateTimer;
};
