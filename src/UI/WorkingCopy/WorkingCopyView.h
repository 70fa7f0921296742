#pragma once

#include <QWidget>

class BisectMiniBannerView;
class CommitComposerView;
class IdentityBannerView;
class OperationBannerView;
class QStackedWidget;
class WorkingCopyCleanView;
class WorkingCopyListView;
class WorkspaceStore;

// The working copy of the open repository, the main window's middle column: the banners of an operation
// in progress, a running bisect and a mismatched identity (each only while it applies), the commit
// composer, the filter bar, and the staged and unstaged lists, or "Working Copy Clean" when nothing has
// changed. It reads everything from the store and runs no git itself.
class WorkingCopyView final : public QWidget {
    Q_OBJECT
public:
    explicit WorkingCopyView(WorkspaceStore& store, QWidget* parent = nullptr);

    WorkingCopyListView& listView() const { return *m_list; }
    CommitComposerView& composer() const { return *m_composer; }
    // The column's ideal width; it may be made 290 to 460 points wide.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshBanners();
    void refreshContent();

    WorkspaceStore& m_store;
    OperationBannerView* m_operationBanner;
    BisectMiniBannerView* m_bisectBanner;
    IdentityBannerView* m_identityBanner;
    QList<QWidget*> m_bannerDividers;
    CommitComposerView* m_composer;
    QStackedWidget* m_content;
    WorkingCopyListView* m_list;
    WorkingCopyCleanView* m_clean;
};
