#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;
class WorkspaceStore;

// The filter field and the flat-or-tree picker above the working-copy lists, both bound to the store, so
// the filter and the layout stay when another repository is opened.
class WorkingCopyFilterBar final : public QWidget {
    Q_OBJECT
public:
    explicit WorkingCopyFilterBar(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshSymbols();

    WorkspaceStore& m_store;
    QWidget* m_field;
    QLineEdit* m_edit;
    QToolButton* m_clear;
    QToolButton* m_flat;
    QToolButton* m_tree;
};
