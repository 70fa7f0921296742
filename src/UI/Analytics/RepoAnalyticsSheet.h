#pragma once

#include <QDialog>

class ElidedLabel;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QWidget;
class WorkspaceStore;

// The repository's analytics as the store last computed them: four headline cards, weekly activity,
// commits by weekday and by hour, the tracked files by language and the top contributors. It shows a
// spinner while the store loads and an empty state before any figures exist; its refresh button asks the
// store for a new load. The title names the repository whose figures are shown.
class RepoAnalyticsSheet final : public QDialog {
public:
    explicit RepoAnalyticsSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    static const QStringList& weekdayLabels();  // "Sun" … "Sat"

private:
    void showState();
    void showTitle();
    QWidget* buildFigures();

    WorkspaceStore& m_store;
    ElidedLabel* m_title;
    QPushButton* m_refreshButton;
    QStackedLayout* m_pages;
    QWidget* m_loadingPage;
    QWidget* m_emptyPage;
    QScrollArea* m_figuresPage;
};
