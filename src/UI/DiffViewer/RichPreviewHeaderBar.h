#pragma once

#include "UI/DesignSystem/PaintedGround.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class ElidedLabel;

// The bar over every rich preview: a symbol and a title, then the preview's own counts, filters and
// toggles, on the control background.
class RichPreviewHeaderBar final : public QWidget, public PaintsFill {
    Q_OBJECT
public:
    RichPreviewHeaderBar(const QString& symbolName, const QString& title, QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }
    void setTitle(const QString& title);
    QString title() const;
    // The control background it paints, which its title and the preview's own texts stand on.
    QColor paintedFill() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    ElidedLabel* m_title;
};
