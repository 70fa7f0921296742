#pragma once

#include <QWidget>

class ConflictResolverSession;
class QScrollArea;
class SpringAnimation;
class ThreeWayConflictCanvas;

// The "Visual 3-Way" mode: the column titles over the scrolling rows of ThreeWayConflictCanvas, with the
// conflict minimap rail at the right. A jump to a block scrolls it to the middle of the view along a spring.
class ThreeWayColumnsView final : public QWidget {
    Q_OBJECT
public:
    explicit ThreeWayColumnsView(ConflictResolverSession& session, QWidget* parent = nullptr);

private:
    void scrollTo(const QUuid& blockID);

    ConflictResolverSession& m_session;
    QScrollArea* m_scrollArea;
    ThreeWayConflictCanvas* m_canvas;
    SpringAnimation* m_scrollMotion;  // the scroll bar's value on its way to a jump's target
};
