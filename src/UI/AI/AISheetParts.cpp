#include "UI/AI/AISheetParts.h"

#include "Core/Platform/SymbolIconProvider.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/Sheets/SheetStyle.h"

#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace AISheetParts {

namespace {

constexpr QSize sheetSize(640, 500);
constexpr int buttonSymbolSize = 12;
constexpr int progressWidth = 180;

} // namespace

void installFrame(QDialog& sheet, const QString& title, QWidget* header, QWidget* content, QWidget* footer) {
    sheet.setWindowTitle(title);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.setFixedSize(sheetSize);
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
    result->setTextFormat(Qt::PlainText);
    result->setFont(DesignFonts::system(points, weight));
    if (secondary) result->setForegroundRole(QPalette::PlaceholderText);
    return result;
}

QLabel* selectableText(const QString& text, qreal points, QFont::Weight weight, bool secondary, QWidget* parent) {
    QLabel* result = label(text, points, weight, secondary, parent);
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result->setCursor(Qt::IBeamCursor);
    return result;
}

QWidget* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, SheetStyle::separator(parent->palette()));
    line->setPalette(palette);
    return line;
}

QPushButton* symbolButton(const QString& title, const QString& symbolName, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    const QColor tint = button->palette().color(QPalette::ButtonText);
    const QImage symbol = SymbolIconProvider::image(symbolName, QSizeF(buttonSymbolSize, buttonSymbolSize), tint,
                                                    button->devicePixelRatioF());
    button->setIcon(QIcon(QPixmap::fromImage(symbol)));
    button->setIconSize(QSize(buttonSymbolSize, buttonSymbolSize));
    button->setAutoDefault(false);
    return button;
}

QScrollArea* scrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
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
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(progressWidth);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addWidget(label(text, 12.5, QFont::Normal, true, page), 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Base); }

}
