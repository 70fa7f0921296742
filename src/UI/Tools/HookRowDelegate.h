#pragma once

#include "Core/Models/ToolModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one hook: a dot (aquamarine when enabled), its name, the badge ("Husky", "Sample", "Active (+x)"
// or "Disabled") and a switch showing whether it is enabled; a click on the switch asks to flip it.
class HookRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    explicit HookRowDelegate(const RecordListModel<GitHookItem>& model, QObject* parent = nullptr);

    static QString badge(const GitHookItem& hook);
    QRect switchRect(const QStyleOptionViewItem& option) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void toggleRequested(const GitHookItem& hook, bool enabled);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const RecordListModel<GitHookItem>& m_model;
};
