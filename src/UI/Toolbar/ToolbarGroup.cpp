/*
 * Lays buttons out in a row and paints the frame around them, with paintEvent reading the same
 * layout that addButton fills to find where the hairlines go.
 */
#include "UI/Toolbar/ToolbarGroup.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr qreal cornerRadius = 6;

QColor outlineColor(const QPalette& palette) {
    return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.16);
}

} // namespace

ToolbarGroup::ToolbarGroup(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(1, 1, 1, 1);
    m_row->setSpacing(1);  // room for the hairline between two buttons
}

void ToolbarGroup::addButton(QToolButton* button) {
    button->setParent(this);
    m_row->addWidget(button);
}

void ToolbarGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline = outlineColor(palette());
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the inset of half a pixel keeps the whole stroke
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);

    // A hairline in each gap between two visible buttons.
    QWidget* previous = nullptr;
    for (int index = 0; index < m_row->count(); ++index) {
        QWidget* button = m_row->itemAt(index)->widget();
        // A hidden button leaves `previous` as it is, so the next hairline falls between the
        // visible neighbours.
        if (!button || !button->isVisible()) continue;
        if (previous) {
            // right() is the last pixel inside a button: with one ending at 30 and the next
            // starting at 32, (30 + 32 + 1) / 2 = 31, the free pixel.
            const int x = (previous->geometry().right() + button->geometry().left() + 1) / 2;
            painter.fillRect(QRect(x, 5, 1, height() - 10), outline);
        }
        previous = button;
    }
}
