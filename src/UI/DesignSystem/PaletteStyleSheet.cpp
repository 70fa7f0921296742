#include "UI/DesignSystem/PaletteStyleSheet.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// The application hears of a new palette before its widgets do; polishing again then resolves the sheet
// against the palette now in force.
class StyleSheetRenewer final : public QObject {
public:
    explicit StyleSheetRenewer(QWidget& widget) : QObject(&widget), m_widget(widget) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            m_widget.setStyleSheet(m_widget.styleSheet());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_widget;
};

}  // namespace

void setPaletteFollowingStyleSheet(QWidget& widget, const QString& styleSheet) {
    widget.setStyleSheet(styleSheet);
    new StyleSheetRenewer(widget);
}
