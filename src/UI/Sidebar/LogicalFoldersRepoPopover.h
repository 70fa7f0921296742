#pragma once

#include "Core/Models/LibraryModels.h"

#include <QAbstractListModel>
#include <QColor>
#include <QFrame>

#include <utility>

class QAction;
class QLineEdit;
class QListView;
class QMenu;
class QToolButton;
class WorkspaceStore;

// The rows of the repository switcher: one section per folder in the library's folder order, then
// "Ungrouped", each with the repositories that pass the filter; a section with none is left out.
class RepoSwitcherModel final : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        bool isHeader = false;
        QString title{};             // a header's title as given (shown in upper case)
        QString symbol{};            // a header's symbol
        QColor tint{};               // the section's colour; invalid for the supporting text colour in force
        RepositoryItem repository{};  // a repository row's repository
        bool isFirstHeader = false;
    };

    explicit RepoSwitcherModel(WorkspaceStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const Row& row(int index) const { return m_rows[index]; }

    void setFilterText(const QString& text);
    void reload();

private:
    WorkspaceStore& m_store;
    QString m_filterText;
    QList<Row> m_rows;
};

// The repository switcher that opens under the sidebar's header: a filter field, the repositories grouped
// by folder (the active one marked), "All Repositories…" and the Add menu. Every control closes it first
// and then acts, except a repository row, which opens the repository and then closes. It is a popup: a
// click outside closes it too. `closed` tells the sidebar it is gone.
class LogicalFoldersRepoPopover final : public QFrame {
    Q_OBJECT
public:
    static constexpr int popoverWidth = 310;
    static constexpr int maximumListHeight = 320;

    LogicalFoldersRepoPopover(WorkspaceStore& store, QWidget* parent);

    RepoSwitcherModel& switcherModel() const { return *m_model; }
    QMenu& addMenu() const { return *m_addMenu; }
    // Opens the repository of a list row and closes; header rows do nothing.
    void activateRow(int row);

signals:
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The symbols are drawn in the palette's colours: again whenever it changes.
    void showSymbols();
    void fitListHeight();
    void closeThen(const std::function<void()>& action);

    WorkspaceStore& m_store;
    RepoSwitcherModel* m_model;
    QLineEdit* m_filter;
    QListView* m_list;
    QToolButton* m_allRepositories;
    QToolButton* m_add;
    QMenu* m_addMenu;
    QList<std::pair<QAction*, QString>> m_addMenuSymbols;
};
