#pragma once

#include "Core/Models/LibraryModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints one library folder with its default identity: the folder's symbol in its tint, its name, and a
// menu button titled with the chosen profile ("None (Use Global)" without one). A click on the button asks
// for the menu of choices under it.
class FolderIdentityRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    static constexpr int pickerWidth = 260;

    // `choiceTitle` names a folder's current default.
    FolderIdentityRowDelegate(const RecordListModel<LogicalFolder>& model,
                              std::function<QString(const LogicalFolder&)> choiceTitle, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect pickerRect(const QStyleOptionViewItem& option) const;

signals:
    void pickerClicked(const LogicalFolder& folder, const QPoint& globalBelowButton);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const RecordListModel<LogicalFolder>& m_model;
    std::function<QString(const LogicalFolder&)> m_choiceTitle;
};
