/*
 * Builds the widgets the AI sheets are put together from, and the frame that stacks header,
 * content and footer in a dialog. The functions keep no state: those that make a widget create it
 * under the parent they are given, and the sheet fills in changing text and connects signals
 * itself. Colours are mostly handed on as palette roles or functions of the palette, so they can
 * be worked out again when the appearance changes. The two local classes add what stock Qt widgets
 * lack here: an icon that follows the text colour and a scroll area that fits wrapped text.
 */
#include "UI/AI/AISheetParts.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/SymbolIconProvider.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/Hairline.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace AISheetParts {

namespace {

constexpr QSize sheetSize(640, 500);
constexpr int buttonSymbolSize = 12;
constexpr QSize progressSize(160, 6);

// A button whose symbol is tinted like its text, also after the appearance changes.
class SymbolButton final : public QPushButton {
public:
    SymbolButton(const QString& title, QString symbolName, QWidget* parent)
        : QPushButton(title, parent), m_symbolName(std::move(symbolName)) {
        setIconSize(QSize(buttonSymbolSize, buttonSymbolSize));
        // Buttons in a QDialog are auto-default, so one with the focus would take over the Enter
        // key. Turning that off leaves Enter to the dialog's default button.
        setAutoDefault(false);
        tint();
    }

protected:
    void changeEvent(QEvent* event) override {
        QPushButton::changeEvent(event);
        // The icon is a finished pixmap with its colour baked in, so it has to be drawn again
        // whenever the palette or the enabled state changes.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) tint();
    }

private:
    void tint() {
        QColor color = palette().color(QPalette::ButtonText);
        if (!isEnabled()) color.setAlphaF(0.4);
        setIcon(QIcon(QPixmap::fromImage(SymbolIconProvider::image(
            m_symbolName, QSizeF(buttonSymbolSize, buttonSymbolSize), color, devicePixelRatioF()))));
    }

    QString m_symbolName;
};

// Wrapped text makes a column's height depend on its width, which a scroll area does not ask for: it lays
// its content out at the height the content's size hint suggests, and cards come out taller than their
// text. This one gives the content exactly the height its layout needs at the viewport's width.
class WidthFittingScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // The base class handles the resize first, so that the viewport has its new width when
    // fitContent() measures. A change of content alone does not pass through here; only a resize
    // of the viewport refits.
    bool viewportEvent(QEvent* event) override {
        const bool handled = QScrollArea::viewportEvent(event);
        if (event->type() == QEvent::Resize) fitContent();
        return handled;
    }

private:
    void fitContent() {
        QWidget* content = widget();
        if (!content || !content->layout()) return;
        // A box layout with no wrapped text in it answers -1, and then the height is left to the
        // base class. Otherwise the viewport's height is the floor: in a viewport 400 high, text
        // needing 250 gets 400 and text needing 700 gets 700 and scrolls.
        const int height = content->layout()->totalHeightForWidth(viewport()->width());
        if (height > 0) content->setFixedHeight(std::max(height, viewport()->height()));
    }
};

} // namespace

// Call it once per sheet, with all three parts already built: it creates the dialog's layout,
// which makes the parts children of the sheet. Zero margins let the dividers run edge to edge, so
// header, content and footer bring their own padding.
void installFrame(QDialog& sheet, const QString& title, QWidget* header, QWidget* content, QWidget* footer) {
    sheet.setWindowTitle(title);
    sheet.setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(sheet, sheetSize);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(divider(&sheet));
    column->addWidget(content, 1);
    column->addWidget(divider(&sheet));
    column->addWidget(footer);
}

QLabel* label(const QString& text, qreal points, QFont::Weight weight, bool secondary, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    // QLabel guesses the format by default; with plain text forced, a message containing something
    // like <b> is shown as written.
    result->setTextFormat(Qt::PlainText);
    result->setFont(DesignFonts::system(points, weight));
    if (secondary) result->setForegroundRole(QPalette::PlaceholderText);
    return result;
}

QLabel* selectableText(const QString& text, qreal points, QFont::Weight weight, bool secondary, QWidget* parent) {
    QLabel* result = label(text, points, weight, secondary, parent);
    result->setWordWrap(true);
    // Any height beyond the text's own goes below it, never above.
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result->setCursor(Qt::IBeamCursor);
    return result;
}

QWidget* divider(QWidget* parent) {
    return new Hairline([](const QPalette& palette) { return SheetStyle::separator(palette); }, parent);
}

QPushButton* symbolButton(const QString& title, const QString& symbolName, QWidget* parent) {
    return new SymbolButton(title, symbolName, parent);
}

QScrollArea* scrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new WidthFittingScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

QWidget* progressPage(const QString& text, int spacing, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(spacing);
    column->addStretch();
    auto* bar = new QProgressBar(page);
    // Equal minimum and maximum put a QProgressBar in its busy state, with no percentage to
    // report.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(progressSize);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addWidget(label(text, 12.5, QFont::Normal, true, page), 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Base); }

// `tint` is captured by value because the panel and the symbol call it long after this function
// has returned. `text` may come with another parent, since it is moved under the card here.
QWidget* statusCard(const QString& objectName, const QString& symbol,
                    const std::function<QColor(const QPalette&)>& tint, const QString& heading, QLabel* text,
                    QWidget* parent) {
    auto* card = new RoundedPanel(
        9, [tint](const QPalette& palette) { return KelvoTheme::withOpacity(tint(palette), 0.08); },
        [](const QPalette&) { return QColor(Qt::transparent); }, parent);
    card->setObjectName(objectName);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    row->addWidget(new SymbolView(symbol, 20, tint, card), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label(heading, 13.5, QFont::DemiBold, false, card));
    text->setParent(card);
    column->addWidget(text);
    row->addLayout(column, 1);
    return card;
}

FailurePage failurePage(const QString& name, const QString& heading, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    // The provider's or git's message, of any length: wrapped at the card's width, asking for none of its
    // own, to a few lines.
    const QByteArray textName = (name + QStringLiteral("Text")).toLatin1();
    auto* text = new LineLimitedLabel(failureLineLimit, DesignFonts::system(12), textName.constData(), page);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->setForegroundRole(QPalette::PlaceholderText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setCursor(Qt::IBeamCursor);
    layout->addWidget(statusCard(name + QStringLiteral("Card"), QStringLiteral("exclamationmark.triangle.fill"),
                                 [](const QPalette&) { return KelvoTheme::coralSignal(); }, heading, text, page));
    // Takes the spare height, so the card stays at the top of the page at its own size.
    layout->addStretch();
    return {page, text};
}

}
