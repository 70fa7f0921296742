#pragma once

#include "Core/GitEngine/EditableText.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class EditableTextEditor;
class QPlainTextEdit;

// A tall widget, shown in a scroll area, whose rows are painted rather than built from widgets: only the
// rows that meet the exposed area are drawn, and a text editor exists only for a row being edited. While
// painting, a row records where its buttons are (hit regions), so clicks, hover and tooltips need no
// widget of their own.
class PaintedRowsCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaintedRowsCanvas(QWidget* parent = nullptr);

    // Where the row carrying `id` stands, once laid out.
    std::optional<QRectF> rowRect(const QUuid& id) const;
    // Lays the rows out again for the current state and width, and repaints.
    void relayout();

protected:
    struct Row {
        qreal top = 0;
        qreal height = 0;
        QUuid id;
    };
    // The rows for `width`, top to bottom, each with its height. Editors are placed here (placeEditor).
    virtual QList<Row> layoutRows(qreal width) = 0;
    virtual void paintRow(QPainter& painter, int row, const QRectF& rect) = 0;

    // A clickable area of the row being painted; `hoverKey` names it for hover effects.
    void addHitRegion(const QRectF& rect, std::function<void()> action, const QString& toolTip = {},
                      const QString& hoverKey = {}, bool enabled = true);
    const QString& hoveredKey() const { return m_hoveredKey; }
    // The area being painted, while paintRow runs: a tall row paints only its lines that meet it.
    const QRectF& exposedRect() const { return m_exposed; }
    // Of lines `lineHeight` tall from `top` down, the first that meets the area being painted and how many
    // from it reach across that area.
    struct LineWindow {
        int first = 0;
        int count = 0;
    };
    LineWindow exposedLines(qreal top, qreal lineHeight) const;

    // The editor of `key` placed at `rect`, made on first use with `text` (of `extent`, kept through
    // EditableText); `onEdit` receives each change. Editors not placed during a layout are removed at its end.
    QPlainTextEdit* placeEditor(const QUuid& key, const QRectF& rect, const QString& text, const QFont& font,
                                std::function<void(const QString&)> onEdit,
                                EditableText::Extent extent = EditableText::Extent::file);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct HitRegion {
        QRectF rect;
        std::function<void()> action;
        QString toolTip;
        QString hoverKey;
        bool enabled = true;
    };
    const HitRegion* regionAt(QPointF point) const;

    QList<Row> m_rows;
    QList<HitRegion> m_regions;
    QString m_hoveredKey;
    QRectF m_exposed;
    QHash<QUuid, EditableTextEditor*> m_editors;
    QList<QUuid> m_placedEditors;
    qreal m_laidOutWidth = -1;
};
