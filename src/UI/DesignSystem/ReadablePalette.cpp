#include "UI/DesignSystem/ReadablePalette.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QApplication>
#include <QEvent>

namespace ReadablePalette {

namespace {

// A disabled text: the enabled one faded into its background, as far as the custom-drawn controls fade.
constexpr double disabledOpacity = 0.45;

bool readsAsDisabled(const QColor& disabled, const QColor& enabled, const QColor& background) {
    return TextContrast::ratio(disabled, enabled) >= disabledDistance &&
           TextContrast::ratio(disabled, background) < TextContrast::ratio(enabled, background);
}

// Follows the desktop: when its palette changes, the application palette is rebuilt from the new one.
class PaletteKeeper final : public QObject {
public:
    explicit PaletteKeeper(QApplication& application) : QObject(&application) {
        application.installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_applying) apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        m_applying = true;
        TextContrast::forgetChosenColors();
        // An empty palette stands for the desktop's own; the colours set last time would otherwise stay.
        QApplication::setPalette(QPalette());
        QApplication::setPalette(repaired(QApplication::palette()));
        m_applying = false;
    }

    bool m_applying = false;
};

}  // namespace

QPalette repaired(const QPalette& desktop) {
    QPalette palette = desktop;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const TextOnBackground& pair : textRoles) {
            const QColor text = palette.color(group, pair.text);
            const QColor background = palette.color(group, pair.background);
            if (TextContrast::ratio(text, background) >= TextContrast::targetForText) continue;
            if (pair.fillGivesWay)
                palette.setColor(group, pair.background, TextContrast::readable(background, text));
            else
                palette.setColor(group, pair.text, TextContrast::readable(text, background));
        }
    }
    for (const TextOnBackground& pair : disabledTextRoles) {
        const QColor enabled = palette.color(QPalette::Active, pair.text);
        const QColor background = palette.color(QPalette::Disabled, pair.background);
        if (readsAsDisabled(palette.color(QPalette::Disabled, pair.text), enabled, background)) continue;
        palette.setColor(QPalette::Disabled, pair.text,
                         TextContrast::laidOver(KelvoTheme::withOpacity(enabled, disabledOpacity), background));
    }
    return palette;
}

void install(QApplication& application) { new PaletteKeeper(application); }

}  // namespace ReadablePalette
