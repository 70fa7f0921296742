#pragma once

#include "Core/Models/LibraryModels.h"
#include "Core/Models/ReviewStackModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QRect>
#include <QSet>
#include <QStyledItemDelegate>
#include <QUuid>

#include <optional>

// The repositories of the batch-branch sheet's list, each with whether it is chosen and the outcome of the
// sheet's last run, found by the repository's name (the first result of that name).
class FolderBatchRepoRowsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setRepositories(const QList<RepositoryItem>& repositories);
    void setSelection(const QSet<QUuid>& selected);
    void setResults(const QList<FolderBatchRepoResult>& results);

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the repository's name.
    QVariant data(const QModelIndex& index, int role) const override;

    const RepositoryItem& repository(int row) const { return m_repositories[row]; }
    bool isSelected(int row) const { return m_selected.contains(m_repositories[row].id); }
    // The line under the name: "Current: main · 2 dirty", counting changed files (a file staged and changed
    // again is one).
    QString detail(int row) const;
    std::optional<FolderBatchRepoResult> result(int row) const;

private:
    void repaintAll();

    QList<RepositoryItem> m_repositories;
    QSet<QUuid> m_selected;
    QList<FolderBatchRepoResult> m_results;
};

// Paints a repository row (check box, name, current branch and dirty count, outcome) and reports clicks on
// its check box.
class FolderBatchRepoRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect checkBoxRect(const QRect& rowRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void checkBoxClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};
