#pragma once

#include <QWidget>

class LineLimitedLabel;
class QLabel;
class WorkspaceStore;

// What the working copy shows in place of its lists when nothing has changed: "Working Copy Clean" and
// the branch it is clean on; while git has not yet answered for a repository just opened, that it is being
// read; or, while the repository's folder is missing, that it is missing and what the person can do.
class WorkingCopyCleanView final : public QWidget {
    Q_OBJECT
public:
    explicit WorkingCopyCleanView(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool isMissing() const;
    void refresh();
    void refreshColors();

    WorkspaceStore& m_store;
    QLabel* m_title;
    QLabel* m_symbol;
    LineLimitedLabel* m_description;
};
