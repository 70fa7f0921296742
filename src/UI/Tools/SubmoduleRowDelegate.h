#pragma once

#include "Core/Models/ToolModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one submodule: its box in the state's colour, the path with the state badge and branch, the
// short commit and URL (credentials masked) below, and the "Open in Tab" and remove buttons.
class SubmoduleRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { openInTab, remove };

    static constexpr int rowHeight = 46;

    explicit SubmoduleRowDelegate(const RecordListModel<SubmoduleDetail>& model, QObject* parent = nullptr);

    // The colour of a state, for the box and the badge.
    static QColor stateColor(SubmoduleDetail::State state, const QPalette& palette);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect buttonRect(const QStyleOptionViewItem& option, Button button) const;

signals:
    void buttonClicked(const SubmoduleDetail& detail, SubmoduleRowDelegate::Button button);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const RecordListModel<SubmoduleDetail>& m_model;
};
