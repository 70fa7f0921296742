#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <optional>

#include "Core/Models/CommitModels.h"
#include "UI/DesignSystem/RowText.h"

class QPainter;

// The pill of a branch, tag or HEAD name on a commit: the kind's symbol and the name on one line, a name
// too long for the space cut at its end. HEAD is the one solid pill (white on cobalt); the others are
// tinted outlines in their own colour. Lists paint it through paint() from their delegates.
class RefPillView final : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor foreground;
        QColor background;
        QColor border;
        bool operator==(const Colors&) const = default;
    };

    explicit RefPillView(CommitRefBadge badge, QWidget* parent = nullptr);

    const CommitRefBadge& badge() const { return m_badge; }
    void setBadge(const CommitRefBadge& badge);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QString symbolName(CommitRefBadge::Kind kind);
    static Colors colors(CommitRefBadge::Kind kind, const QPalette& palette);
    static QFont nameFont();
    // The whole pill with its name uncut, measured only as far as `maximumWidth` reaches (a wider pill
    // answers at least `maximumWidth`).
    static QSizeF naturalSize(const CommitRefBadge& badge, qreal maximumWidth = RowText::widestLine);
    // The name as a pill at most `maximumWidth` wide shows it.
    static QString shownName(const CommitRefBadge& badge, qreal maximumWidth);
    // The name's and symbol's colour as painted on the pill laid over `ground`: the kind's foreground, as
    // dark or light as reading it there takes.
    static QColor textColor(CommitRefBadge::Kind kind, const QPalette& palette, const QColor& ground);
    // Draws the pill at the left of `rect`, centred on its height, no wider than `rect`, over `ground` (the
    // opaque colour painted under it: the list, a selected row's tint).
    static void paint(QPainter& painter, const QRectF& rect, const CommitRefBadge& badge, const QPalette& palette,
                      const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommitRefBadge m_badge;
    // Layouts ask for the size hint again and again, and a long name costs a measure of a screen's width.
    mutable std::optional<QSize> m_sizeHint;
};
