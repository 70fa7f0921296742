#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

// Toolbar buttons side by side as one segmented control: one rounded outline around them all and a
// hairline between neighbours.
class ToolbarGroup final : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarGroup(const QString& objectName, QWidget* parent = nullptr);

    void addButton(QToolButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row = nullptr;
};
