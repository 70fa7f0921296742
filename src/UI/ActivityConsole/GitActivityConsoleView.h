#pragma once

#include <QPersistentModelIndex>
#include <QWidget>

class GitActivityConsoleModel;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// The console of the git commands the application has run, newest first, over the shared activity log:
// a header with the count and "Clear Log", then the runs; a click on a run shows its output under it
// (one run at a time), a second click hides it again. Clearing is the only thing it changes in the log.
class GitActivityConsoleView final : public QWidget {
    Q_OBJECT

public:
    explicit GitActivityConsoleView(QWidget* parent = nullptr);

    GitActivityConsoleModel& model() const { return *m_model; }

private:
    void followLog();
    void followExpansion();

    GitActivityConsoleModel* m_model;
    QLabel* m_count;
    QPushButton* m_clear;
    QStackedWidget* m_body;
    QListView* m_list;
    QWidget* m_empty;
    QPersistentModelIndex m_detailIndex;  // the expanded row whose output is shown
};
