#pragma once

#include <QList>
#include <QPointer>
#include <QToolButton>

class QAbstractButton;

// The "…" button of a row that has no room for all its buttons: its menu holds the buttons given, each as
// an item titled like the button (by its tooltip when it shows only a symbol), checked like it, and
// pressing it when chosen.
class OverflowMenuButton final : public QToolButton {
public:
    explicit OverflowMenuButton(QWidget* parent);

    void setItems(const QList<QAbstractButton*>& buttons);

private:
    void fillMenu();

    QList<QPointer<QAbstractButton>> m_items;
};
