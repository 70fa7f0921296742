#pragma once

// What a user finds broken in a laid-out window, judged from the widgets' geometry: a widget given less
// width than it needs (its text cut, or its parts drawn over each other), two visible siblings drawn over
// each other, and a widget reaching past its parent's edge, where it is cut with no sign. Lists scroll
// their contents, so what lies in a scroll area's viewport may reach past it. Painted texts are read as
// painted: a number shortened by "…" ("…00 bytes") is a fault wherever it is drawn.

#include "support/PaintedTexts.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QLayout>
#include <QStringList>
#include <QWidget>

namespace LayoutSoundness {

inline QString nameOf(const QWidget& widget) {
    const QString name = widget.objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget.objectName();
    const QWidget* parent = widget.parentWidget();
    return QStringLiteral("%1 %2 in %3")
        .arg(QString::fromLatin1(widget.metaObject()->className()), name,
             parent ? parent->objectName() + QLatin1Char(' ') + QString::fromLatin1(parent->metaObject()->className())
                    : QStringLiteral("nothing"));
}

// The width a layout would never give the widget less of, as layouts themselves reckon it.
inline int neededWidth(const QWidget& widget) {
    if (widget.minimumWidth() > 0) return widget.minimumWidth();
    const QSizePolicy::Policy policy = widget.sizePolicy().horizontalPolicy();
    if (policy == QSizePolicy::Ignored) return 0;
    const int hint = (policy & QSizePolicy::ShrinkFlag) ? widget.minimumSizeHint().width() : widget.sizeHint().width();
    return std::min(hint, widget.maximumWidth());
}

inline bool scrollsItsContents(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

inline void collect(QWidget& widget, QStringList& faults) {
    static const QRegularExpression cutNumber(QStringLiteral("\\d\u2026|\u2026\\d"));
    for (const QString& text : paintedTexts(widget)) {
        if (text.contains(cutNumber)) faults << QStringLiteral("%1 cuts a number: %2").arg(nameOf(widget), text);
    }
    QList<QWidget*> shown;
    for (QObject* object : widget.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisible() || child->size().isEmpty()) continue;
        shown << child;
    }
    for (QWidget* child : shown) {
        if (child->width() < neededWidth(*child))
            faults << QStringLiteral("%1 is %2 wide but needs %3").arg(nameOf(*child)).arg(child->width()).arg(neededWidth(*child));
        if (!scrollsItsContents(widget) && !widget.rect().contains(child->geometry()))
            faults << QStringLiteral("%1 reaches past its parent").arg(nameOf(*child));
        collect(*child, faults);
    }
    for (qsizetype first = 0; first < shown.size(); ++first) {
        for (qsizetype second = first + 1; second < shown.size(); ++second) {
            if (shown[first]->geometry().intersects(shown[second]->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(nameOf(*shown[first]), nameOf(*shown[second]));
        }
    }
}

// Lays out what still waits to be: a layout request climbs one parent per turn of the event loop, so on a
// loaded machine a wait of fixed length can end with the window half laid out, and judge that.
inline void finishPendingLayouts() {
    for (int turn = 0; turn < 64; ++turn) QCoreApplication::sendPostedEvents();
}

// Every fault in `root` and what it holds, one line each; none when the layout holds.
inline QStringList faults(QWidget& root) {
    finishPendingLayouts();
    QStringList found;
    collect(root, found);
    return found;
}

}  // namespace LayoutSoundness
