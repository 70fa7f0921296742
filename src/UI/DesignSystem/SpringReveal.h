#pragma once

#include <QPointer>
#include <QWidget>

class SpringAnimation;
struct Spring;

// The place of a panel at the bottom of a column: the panel comes in from the bottom edge while fading in,
// and goes out the way it came, along a spring. The place is as tall as the part of the panel that is in,
// so what stands above it gives way as it rises; the panel keeps its own height, its top edge leading.
// The panel is hidden while it is out.
//
// The fade is a veil of the column's window colour over the panel, thinning as the panel comes in: the
// same pixels as the panel drawn translucent over the column, without the offscreen copy an opacity
// effect paints through (under which Qt leaves the parts of opaque children it expects them to cover
// unpainted).
class SpringReveal final : public QWidget {
    Q_OBJECT
public:
    // How the place follows a new height of the panel while it is in.
    enum class HeightChanges {
        immediate,  // at once, as under a drag
        animated,   // along the spring
    };

    SpringReveal(const Spring& spring, HeightChanges heightChanges, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Takes `content` over in place of the panel it holds, which is deleted. The new panel stands where
    // the old one stood (in, out or on its way).
    void setContent(QWidget* content);

    bool isPresented() const { return m_presented; }
    // Brings the panel in or takes it out; while the column is not on screen, at once.
    void setPresented(bool presented);
    // Takes the panel out along an ease-out lasting `seconds` rather than the spring: for a panel that
    // leaves by itself once its work is done.
    void concealEasingOut(double seconds);

    // How far the panel is in: 0 out of sight, 1 all in; a little beyond 1 while the spring overshoots.
    double presence() const;

signals:
    // The panel went all the way out.
    void concealed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isOnScreen() const;
    int contentHeight() const;
    void followContentHeight();
    void place();

    bool m_presented = false;
    HeightChanges m_heightChanges;
    QPointer<QWidget> m_content;
    QWidget* m_veil;
    SpringAnimation* m_presence;
    SpringAnimation* m_height;  // of the panel, in pixels
};
