#pragma once

#include <QAbstractButton>

// A button that looks like a link: its title alone, in the accent colour, faded while disabled; the
// pointing hand shows it can be clicked.
class LinkButton final : public QAbstractButton {
    Q_OBJECT
public:
    LinkButton(const QString& title, qreal points, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
