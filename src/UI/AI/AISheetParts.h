#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <functional>

class LineLimitedLabel;
class QDialog;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The pieces the AI sheets share: texts in the design's sizes that read from the palette, hairline
// dividers, and symbol buttons. Sizes are design points (logical pixels).
namespace AISheetParts {

// Lays `sheet` out as the AI sheets are: 640 × 500 points, window-modal, titled `title`: the header, a
// divider, `content` (which takes the height left), a divider and the footer.
void installFrame(QDialog& sheet, const QString& title, QWidget* header, QWidget* content, QWidget* footer);
// A plain-text label in the design's system font; `secondary` draws it in the secondary text colour.
QLabel* label(const QString& text, qreal points, QFont::Weight weight, bool secondary, QWidget* parent);
// The same, wrapped, and selectable with the mouse so its text can be copied.
QLabel* selectableText(const QString& text, qreal points, QFont::Weight weight, bool secondary, QWidget* parent);
// A horizontal hairline across the sheet.
QWidget* divider(QWidget* parent);
// A small bordered button with a symbol before its title, tinted like the button's text.
QPushButton* symbolButton(const QString& title, const QString& symbolName, QWidget* parent);
// A vertically scrolling frame around `content`, which takes the frame's width.
QScrollArea* scrollArea(QWidget* content, QWidget* parent);
// A page that says work is under way: an indeterminate progress bar over `text`, centred in the page.
QWidget* progressPage(const QString& text, int spacing, QWidget* parent);
// The colour of the desktop's controls (fields, cards) behind content.
QColor controlBackground(const QPalette& palette);
// A card of a symbol, a heading and `text` (which it takes as its child) on a faint tint of `tint`: an
// all-clear or a failure.
QWidget* statusCard(const QString& objectName, const QString& symbol,
                    const std::function<QColor(const QPalette&)>& tint, const QString& heading, QLabel* text,
                    QWidget* parent);
// A page that says why the sheet's work could not be done: a failure card titled `heading` over the text of
// the label returned with it, at most `failureLineLimit` lines of it. The page is named `name`, its card
// `name` + "Card" and its label `name` + "Text".
constexpr int failureLineLimit = 8;
struct FailurePage {
    QWidget* page;
    LineLimitedLabel* text;
};
FailurePage failurePage(const QString& name, const QString& heading, QWidget* parent);

}
