#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;
class WorkspaceStore;

// The library's search box: every keystroke writes the store's library search text, which filters the
// repository list and the hosting tabs; the clear button shows while there is text.
class LibrarySearchField final : public QWidget {
    Q_OBJECT

public:
    explicit LibrarySearchField(WorkspaceStore& store, QWidget* parent = nullptr);

    QLineEdit& lineEdit() const { return *m_edit; }
    QToolButton& clearButton() const { return *m_clear; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The clear symbol is drawn in the palette's colour: again whenever it changes.
    void showClearSymbol();
    void showStoreText();

    WorkspaceStore& m_store;
    QLineEdit* m_edit;
    QToolButton* m_clear;
};
