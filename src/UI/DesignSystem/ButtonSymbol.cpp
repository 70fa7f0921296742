#include "UI/DesignSystem/ButtonSymbol.h"

#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>

namespace {

class ButtonSymbolKeeper final : public QObject {
public:
    ButtonSymbolKeeper(QAbstractButton& button, QString symbolName, QSizeF size,
                       std::function<QColor(const QPalette&)> tint)
        : QObject(&button), m_button(button), m_symbolName(std::move(symbolName)), m_size(size), m_tint(std::move(tint)) {
        button.installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_button && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        const QColor tint = TextContrast::readable(m_tint(m_button.palette()), paintedGround(m_button),
                                                   TextContrast::targetForControls);
        m_button.setIcon(QIcon(symbolPixmap(m_symbolName, m_size, tint, m_button.devicePixelRatioF())));
    }

    QAbstractButton& m_button;
    QString m_symbolName;
    QSizeF m_size;
    std::function<QColor(const QPalette&)> m_tint;
};

}  // namespace

void keepButtonSymbol(QAbstractButton& button, const QString& symbolName, QSizeF size,
                      std::function<QColor(const QPalette&)> tint) {
    new ButtonSymbolKeeper(button, symbolName, size, std::move(tint));
}
