#pragma once

#include "Core/Models/GitHubModels.h"

#include <QList>
#include <QWidget>

class QTimer;

// The check runs of a pull request's head commit, one painted row each: status icon, name, status text
// and, for a run with an https page, a link that opens it.
class CheckRunListView final : public QWidget {
    Q_OBJECT
public:
    explicit CheckRunListView(QWidget* parent = nullptr);

    void setRuns(const QList<GitHubCheckRun>& runs);
    // The text a row shows: the conclusion, else the status, "_" read as a blank, each word capitalised.
    static QString statusText(const GitHubCheckRun& run);
    // The icon of a run, judged on its conclusion alone: none (still running), "success", a failure
    // ("failure", "timed_out", "cancelled"), or anything else.
    enum class Icon { running, success, failure, neutral };
    static Icon icon(const GitHubCheckRun& run);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void linkActivated(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect rowRect(int row) const;
    QRect linkRect(int row) const;
    int linkAt(const QPoint& position) const;

    QList<GitHubCheckRun> m_runs;
    QTimer* m_spin = nullptr;
    int m_angle = 0;
};
