#pragma once

#include "Core/Models/ToolModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one SSH key pair as a rounded card: a key symbol, the name, its type as a badge, its comment and
// a "Copy Public Key" button, with the fingerprint on a second line when there is one.
class SSHKeyRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;

    explicit SSHKeyRowDelegate(const RecordListModel<SSHKeyInfo>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect copyButtonRect(const QStyleOptionViewItem& option) const;

signals:
    void copyClicked(const SSHKeyInfo& key);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const RecordListModel<SSHKeyInfo>& m_model;
};
