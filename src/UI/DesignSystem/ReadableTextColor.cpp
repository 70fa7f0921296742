#include "UI/DesignSystem/ReadableTextColor.h"

#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QEvent>
#include <QWidget>

namespace {

// Setting the colour changes the palette once more; that second pass finds the colour right and stops.
class ReadableTextKeeper final : public QObject {
public:
    ReadableTextKeeper(QWidget& widget, std::function<QColor(const QPalette&)> color)
        : QObject(&widget), m_widget(widget), m_color(std::move(color)) {
        widget.setForegroundRole(QPalette::WindowText);
        widget.installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_widget && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        // The colour is asked of the surroundings' palette, whose text colours this keeper leaves alone.
        const QWidget* surroundings = m_widget.parentWidget() ? m_widget.parentWidget() : &m_widget;
        const QColor readable = TextContrast::readable(m_color(surroundings->palette()), paintedGround(m_widget));
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            for (const auto role : {QPalette::WindowText, QPalette::Text})
                changed = changed || m_widget.palette().color(group, role) != readable;
        if (!changed) return;
        // Only the text roles are the widget's own: every other role keeps following the appearance, and
        // with it the palette changes that bring the keeper back.
        QPalette own;
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            for (const auto role : {QPalette::WindowText, QPalette::Text}) own.setColor(group, role, readable);
        m_widget.setPalette(own);
    }

    QWidget& m_widget;
    std::function<QColor(const QPalette&)> m_color;
};

}  // namespace

void keepTextReadable(QWidget& widget, std::function<QColor(const QPalette&)> color) {
    new ReadableTextKeeper(widget, std::move(color));
}
