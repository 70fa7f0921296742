#include "support/MarksReadAsPainted.h"

#include "Core/Platform/SymbolIconProvider.h"
#include "UI/DesignSystem/TextContrast.h"
#include "support/PaintedContrast.h"
#include "support/PaintedTexts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace {

// Whether `picture` is the symbol `symbolName` in some tint: their coverage (alpha) nearly the same.
bool showsSymbol(const QImage& picture, QStringView symbolName) {
    const QImage symbol =
        SymbolIconProvider::image(symbolName, picture.size(), Qt::black).convertToFormat(QImage::Format_ARGB32);
    if (symbol.size() != picture.size()) return false;
    qint64 apart = 0, covered = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int shown = qAlpha(picture.pixel(x, y)), expected = qAlpha(symbol.pixel(x, y));
            apart += std::abs(shown - expected);
            covered += shown + expected;
        }
    }
    return covered > 0 && apart * 10 < covered;
}

// An icon acts when a control paints it (a button, a tab), or when it is a mark that opens, closes or
// steps, wherever it is painted (a list's disclosure chevron, a header's pop-up chevron): those are told
// apart by their shape. A list's other pictures stand for what their row shows and are not measured.
bool acts(const PaintedMark& mark) {
    if (qobject_cast<const QAbstractButton*>(mark.widget) || qobject_cast<const QTabBar*>(mark.widget)) return true;
    static const QStringList controlSymbols{"chevron.right", "chevron.down", "chevron.up", "chevron.left",
                                            "chevron.up.chevron.down", "xmark"};
    const QImage picture = mark.picture.toImage().convertToFormat(QImage::Format_ARGB32);
    return std::any_of(controlSymbols.cbegin(), controlSymbols.cend(),
                       [&](const QString& symbol) { return showsSymbol(picture, symbol); });
}

// The name a mark's widget goes by: its own, or for a list's viewport the list's.
QString nameOf(const QWidget& widget) {
    const QWidget* named = widget.objectName() == QLatin1String("qt_scrollarea_viewport") && widget.parentWidget()
                               ? widget.parentWidget()
                               : &widget;
    return named->objectName().isEmpty() ? QStringLiteral("(unnamed)") : named->objectName();
}

std::string describedWidget(const QWidget& widget) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget.metaObject()->className()), nameOf(widget)).toStdString();
}

}  // namespace

// A text in the colour its widget's palette gives disabled controls, and not its enabled one: a control a
// view paints itself (a row's button) that is out of use.
bool inDisabledColour(const PaintedMark& mark) {
    const QPalette& palette = mark.widget->palette();
    constexpr QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    return std::any_of(std::begin(roles), std::end(roles), [&](QPalette::ColorRole role) {
        return palette.color(QPalette::Disabled, role) == mark.pen && palette.color(QPalette::Active, role) != mark.pen;
    });
}

// A run of dots alone (an ellipsis Qt draws as a text of its own, a separator dot) has no stroke wider than
// a pixel, so its strongest pixel says little; it is painted in the colour of the words beside it, and
// those are measured.
bool onlyDots(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isSpace() || c == u'\u2026' || c == u'\u00b7' || c == u'.';
    });
}

void expectEveryMarkReads(QWidget& widget, const QImage& image, const QString& view) {
    for (const PaintedMark& mark : paintedMarks(widget)) {
        if (mark.rect.isEmpty() || !mark.widget->isEnabled()) continue;
        const bool text = mark.kind == PaintedMark::Kind::text;
        if (text && (onlyDots(mark.text) || mark.pen.alpha() == 0 || inDisabledColour(mark))) continue;
        // A control a view paints itself shows that it is out of use by its fade (a move that cannot go further).
        if (!text && (mark.opacity < 0.5 || !acts(mark))) continue;
        const double minimum = text ? TextContrast::minimumForText : TextContrast::minimumForControls;
        const PaintedContrast painted = measurePaintedContrast(image, mark.rect);
        if (painted.contrast() >= minimum) continue;
        // A text's pen tells a colour chosen against the wrong ground from strokes too thin to reach it.
        ADD_FAILURE() << view.toStdString() << ": "
                      << (text ? "\"" + mark.text.toStdString() + "\"" : std::string("an icon")) << " painted by "
                      << describedWidget(*mark.widget) << " at " << mark.rect.x() << "," << mark.rect.y() << " "
                      << mark.rect.width() << "x" << mark.rect.height() << ": " << painted.described()
                      << (text ? " (pen " + mark.pen.name().toStdString() + ")" : std::string());
    }
}
