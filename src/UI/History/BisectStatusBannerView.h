#pragma once

#include <QWidget>

class DesignButton;
class ElidedLabel;
class QLabel;
class WorkspaceStore;

// The strip above the history while a bisect runs: the commit under test and the buttons that mark it
// good or bad, skip it or end the bisect. The buttons rest while a step runs, so a double click never
// marks a second, untested commit. Hidden while no bisect is active.
class BisectStatusBannerView final : public QWidget {
    Q_OBJECT
public:
    explicit BisectStatusBannerView(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow();
    void showSymbol();

    WorkspaceStore& m_store;
    QLabel* m_symbol;
    QLabel* m_title;
    ElidedLabel* m_subject;
    QList<DesignButton*> m_buttons;
};
