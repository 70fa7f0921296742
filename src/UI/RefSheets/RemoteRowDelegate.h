#pragma once

#include "Core/Models/RefModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints one remote: its name with copy, "Edit" and "Remove" buttons, and its fetch URL below with any
// credentials masked, then its push URL when pushes go elsewhere. The row being edited is left to the
// widget the sheet puts over it, and is taller.
class RemoteRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { copy, edit, remove };

    static constexpr int rowHeight = 52;
    static constexpr int editingRowHeight = 66;
    // The push URL's line, when the row shows one.
    static constexpr int pushURLLineHeight = 16;

    // The URL lines of a remote's row, credentials masked: the fetch URL, then "Push: <url>" when the push
    // URL differs from it.
    static QStringList urlLines(const GitRemote& remote);

    // `isEditing` tells which remote (by name) is being edited.
    RemoteRowDelegate(const RecordListModel<GitRemote>& model, std::function<bool(const QString&)> isEditing,
                      QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect buttonRect(const QStyleOptionViewItem& option, Button button) const;

signals:
    void buttonClicked(const GitRemote& remote, RemoteRowDelegate::Button button);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QRect topLine(const QStyleOptionViewItem& option) const;

    const RecordListModel<GitRemote>& m_model;
    std::function<bool(const QString&)> m_isEditing;
};
