#pragma once

#include <QStyledItemDelegate>

class WorkspaceStore;

// Paints the repository switcher's rows: a section header (the folder's symbol in its colour and its name
// in upper case) or a repository (marked when active, with its branch and its count of changed files, or a
// warning in their place while its folder is missing).
class RepoSwitcherDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RepoSwitcherDelegate(WorkspaceStore& store, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    WorkspaceStore& m_store;
};
