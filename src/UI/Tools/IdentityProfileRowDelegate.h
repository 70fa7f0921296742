#pragma once

#include "Core/Models/UndoIdentityModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints one saved identity profile as a rounded card: a sealed check mark when it is the repository's
// current identity, the label with its signing format, the name and e-mail, then "Apply to Repo" (or a
// disabled "Active") while a repository is active, and a trash button that deletes it at once.
class IdentityProfileRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 54;

    // `isCurrent` tells whether a profile is the active repository's identity; `hasRepository` whether
    // there is an active repository to apply to.
    IdentityProfileRowDelegate(const RecordListModel<GitIdentityProfile>& model,
                               std::function<bool(const GitIdentityProfile&)> isCurrent,
                               std::function<bool()> hasRepository, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect deleteButtonRect(const QStyleOptionViewItem& option) const;
    QRect applyButtonRect(const QStyleOptionViewItem& option, const GitIdentityProfile& profile) const;

signals:
    void applyClicked(const GitIdentityProfile& profile);
    void deleteClicked(const QUuid& profileID);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QString applyTitle(const GitIdentityProfile& profile) const;

    const RecordListModel<GitIdentityProfile>& m_model;
    std::function<bool(const GitIdentityProfile&)> m_isCurrent;
    std::function<bool()> m_hasRepository;
};
