#pragma once

#include <QListView>

class WorkingCopyListModel;
class WorkspaceStore;

// The staged and unstaged sections of the working copy in one scrolling list (see WorkingCopyListRows):
// a click on a file selects it, its check box stages or unstages it, its context menu offers the file's
// actions; a section header's chevron side collapses or expands the section and its action stages or
// unstages everything. The expansion of the two sections belongs to the view and starts expanded.
class WorkingCopyListView final : public QListView {
    Q_OBJECT
public:
    explicit WorkingCopyListView(WorkspaceStore& store, QWidget* parent = nullptr);

    const WorkingCopyListModel& listModel() const { return *m_model; }
    bool isSectionExpanded(bool isStagedSection) const;
    void setSectionExpanded(bool isStagedSection, bool expanded);
    // The row's rectangle in viewport coordinates, for tests that click what was painted.
    QRect rowRect(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void reload();
    void activate(int row, const QPoint& position);

    WorkspaceStore& m_store;
    WorkingCopyListModel* m_model;
    bool m_isStagedExpanded = true;
    bool m_isUnstagedExpanded = true;
    int m_pressedRow = -1;
};
