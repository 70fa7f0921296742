#pragma once

#include "Core/State/ToastMessage.h"

#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class SpringAnimation;
class WorkspaceStore;

// The store's current toast as a pill at the top centre of `parent`, drawn over everything else in it; where
// a control (a button, a field, a picker) lies there, the pill rests at the first place further down, or at
// a side, that leaves every control free to press.
// It only shows: the store decides when a toast comes and goes. A new toast slides down from the top edge
// while fading in, along a spring; a cleared one slides back up and fades out, easing out; a toast replaced
// by another keeps its pill and shows the new symbol and title in it. The pill holds the whole title, git's
// lines kept and wrapped, cut only where the window is too short for it. Clicks pass through to what lies
// below.
class ToastOverlayView final : public QWidget {
    Q_OBJECT
public:
    ToastOverlayView(WorkspaceStore& store, QWidget* parent);

    // The toast the pill shows: the store's current one, or, while it slides away, the one that went.
    const std::optional<ToastMessage>& shownToast() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followStore();
    void showContent(const ToastMessage& toast);
    void layoutPill();
    void place();
    // The pill's top left in `parent` once it has come in.
    QPoint restingPillPlace() const;
    static bool isControl(const QWidget& widget);

    WorkspaceStore& m_store;
    std::optional<ToastMessage> m_shown;
    QWidget* m_pill = nullptr;
    QLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    // 0: out of sight above the top edge and transparent; 1: in place and opaque (a spring may carry the
    // pill a little past its place before it rests).
    SpringAnimation* m_presence = nullptr;
    bool m_presented = false;  // a toast is shown, or on its way in
    QPoint m_restingPillPlace;
};
