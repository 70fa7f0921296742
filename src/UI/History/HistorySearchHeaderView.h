#pragma once

#include "Core/Models/CommitModels.h"

#include <QWidget>

#include <optional>

class CountBadge;
class DesignButton;
class ProgressSpinner;
class QLabel;
class QLineEdit;
class QToolButton;
class WorkspaceStore;

// The search row at the top of the history: the search mode menu, the query field (a spinner while a git
// search runs, a clear button while it holds text) and the number of commits listed. The message mode
// filters the loaded history as the query changes; the git modes search when return is pressed or a git
// mode is chosen with text in the field.
class HistorySearchHeaderView final : public QWidget {
    Q_OBJECT
public:
    explicit HistorySearchHeaderView(WorkspaceStore& store, const QString& scopeTitle, QWidget* parent = nullptr);

    void setScopeTitle(const QString& scopeTitle);
    const QString& scopeTitle() const { return m_scopeTitle; }
    // The field's placeholder for a mode; the message mode names the scope.
    static QString placeholder(HistorySearchMode mode, const QString& scopeTitle);
    // What choosing a mode in the menu does.
    void chooseMode(HistorySearchMode mode);
    // How many commits the list shows; none, and no badge, before git has said how many there are.
    void setCount(std::optional<qsizetype> count);

protected:
    void changeEvent(QEvent* event) override;

private:
    void followQuery();
    void followMode();
    void followSearching();
    void refreshColors();

    WorkspaceStore& m_store;
    QString m_scopeTitle;
    DesignButton* m_modeButton;
    QWidget* m_queryBox;
    QLabel* m_magnifier;
    ProgressSpinner* m_spinner;
    QLineEdit* m_field;
    QToolButton* m_clearButton;
    CountBadge* m_count;
};
