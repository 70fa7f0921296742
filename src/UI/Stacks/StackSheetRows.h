#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

#include <optional>

class QListView;
class WorkspaceStore;

// The rows of the stacked-branches sheet's list: one per branch of the detected stack, in stack order,
// then, when the latest restack left steps, a title row and one row per step. It holds copies taken when
// the store signals a change.
class StackSheetRowsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { node, logTitle, logEntry };

    explicit StackSheetRowsModel(WorkspaceStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the branch name of a node, the title, or "branch ⇢ onto" of a step.
    QVariant data(const QModelIndex& index, int role) const override;

    Kind kind(int row) const;
    const StackedBranchNode& node(int row) const;  // for a node row
    const RestackStepResult& step(int row) const;  // for a step row

private:
    void reload();

    WorkspaceStore& m_store;
    QList<StackedBranchNode> m_nodes;
    QList<RestackStepResult> m_steps;
};

// Paints the rows of StackSheetRowsModel and turns clicks on a node's Checkout and Compare buttons into
// signals. Sizes are design points.
class StackSheetRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit StackSheetRowDelegate(QListView& view);

    // Where a node row's buttons are drawn: Checkout unless the branch is checked out, Compare when it has
    // a parent.
    struct Buttons {
        std::optional<QRect> checkout;
        std::optional<QRect> compare;
    };
    static Buttons buttons(const StackedBranchNode& node, const QRect& rowRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void checkoutClicked(const StackedBranchNode& node);
    void compareClicked(const StackedBranchNode& node);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // Compare's help text names the branch and its parent.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void paintNode(QPainter& painter, const QRect& rect, const QPalette& palette, const StackedBranchNode& node) const;
    void paintLogTitle(QPainter& painter, const QRect& rect, const QPalette& palette) const;
    void paintStep(QPainter& painter, const QRect& rect, const QPalette& palette, const RestackStepResult& step) const;

    QListView& m_view;
};
