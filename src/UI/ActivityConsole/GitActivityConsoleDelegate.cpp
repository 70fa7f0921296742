/*
 * Draws and measures the rows of the activity console, and supplies the editor that shows an
 * expanded row's output. The fixed summary line is painted directly; the output below it belongs
 * to a text editor. Measuring and showing both go through fillDetail, and updateEditorGeometry
 * takes off exactly what sizeHint added, so the editor is as high as its text and needs no scroll
 * bar. A change to one of these heights or insets has to be made in both places.
 */
#include "UI/ActivityConsole/GitActivityConsoleDelegate.h"

#include "Core/GitEngine/GitActivityLog.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ActivityConsole/GitActivityConsoleModel.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr qreal sidePadding = 12;
constexpr qreal itemSpacing = 8;

// Returns a copy, so the entry stays valid however the model changes later.
GitCommandLogEntry entryAt(const QModelIndex& index) {
    return index.data(GitActivityConsoleModel::entryRole).value<GitCommandLogEntry>();
}

bool isExpanded(const QModelIndex& index) { return index.data(GitActivityConsoleModel::isExpandedRole).toBool(); }

// Hours, minutes and seconds in the user's locale, without the date or the time zone.
QString timeText(const QDateTime& timestamp) {
    const QLocale locale;
    // The long format includes the zone as "t": "HH:mm:ss t" loses the letter, then trimming takes
    // the space left behind.
    const QString format = locale.timeFormat(QLocale::LongFormat).remove(u't').trimmed();
    return locale.toString(timestamp.toLocalTime().time(), format);
}

// Lays the output out in a throwaway document at the editor's width: a row 600 wide leaves 600 -
// 68 = 532. The minimum of 40 keeps the width positive in a very narrow list, as a negative text
// width would turn wrapping off.
qreal detailHeight(const GitCommandLogEntry& entry, const QPalette& palette, qreal rowWidth) {
    QTextDocument document;
    GitActivityConsoleDelegate::fillDetail(document, entry, palette);
    document.setTextWidth(std::max(40.0, rowWidth - 2 * GitActivityConsoleDelegate::detailSideInset));
    return std::ceil(document.size().height());
}

// An expanded row's output, selectable to be copied. A document keeps the colours it was filled with, so
// it is filled again when the appearance switches.
class ConsoleEntryDetail final : public QTextEdit {
public:
    // Keeps its own copy of the entry, since the text must be filled in again whenever the palette
    // changes.
    ConsoleEntryDetail(GitCommandLogEntry entry, QWidget* parent) : QTextEdit(parent), m_entry(std::move(entry)) {
        setObjectName("consoleEntryDetail");
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        // The row is made high enough for the whole text, and a visible bar would narrow the text
        // and change its wrapping from what was measured.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Leaves the background unpainted so that the list shows through.
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        fill();
    }

protected:
    void changeEvent(QEvent* event) override {
        QTextEdit::changeEvent(event);
        // Filling changes the document only, not the palette, so it does not cause another palette
        // event.
        if (event->type() == QEvent::PaletteChange) fill();
    }

private:
    void fill() { GitActivityConsoleDelegate::fillDetail(*document(), m_entry, palette()); }

    GitCommandLogEntry m_entry;
};

}  // namespace

// Asked both when the row is measured and before an editor is opened, so a row gets extra height
// only when it has something to show.
bool GitActivityConsoleDelegate::hasDetail(const GitCommandLogEntry& entry) {
    return !entry.stdoutSnippet.isEmpty() || !entry.stderrSnippet.isEmpty();
}

void GitActivityConsoleDelegate::fillDetail(QTextDocument& document, const GitCommandLogEntry& entry,
                                            const QPalette& palette) {
    document.clear();
    // The default margin would surround the text on all sides and count towards the measured
    // height.
    document.setDocumentMargin(0);
    document.setDefaultFont(DesignFonts::monospaced(11));
    QTextOption option = document.defaultTextOption();
    // Long paths and hashes may have no word boundary that fits; they then break at any character
    // rather than run out of sight.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    bool first = true;
    auto append = [&](const QString& text, const QColor& color) {
        if (text.isEmpty()) return;
        QTextBlockFormat block;
        block.setTopMargin(first ? 0 : 4);
        // An empty document already has one block, and the first text goes into it. Inserting a
        // block there too would leave a blank line on top.
        if (!first) cursor.insertBlock(block);
        QTextCharFormat format;
        format.setForeground(color);
        cursor.insertText(text, format);  // plain text: output never reads as markup
        first = false;
    };
    // Git also writes progress and notices to standard error, so this text is red only when the
    // run failed.
    append(entry.stderrSnippet,
           entry.succeeded() ? ForegroundStyle::secondary(palette)
                             : ForegroundStyle::signal(StandardColors::color(StandardColors::Name::red, palette), palette));
    append(entry.stdoutSnippet, ForegroundStyle::secondary(palette));
}

QSize GitActivityConsoleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GitCommandLogEntry entry = entryAt(index);
    // The 1 is the divider. Collapsed, a row is 25 high; expanded with output 60 high it is 25 +
    // 60 + 4 + 8 = 97.
    int height = summaryHeight + 1;
    if (isExpanded(index) && hasDetail(entry))
        height += int(detailHeight(entry, option.palette, option.rect.width())) + 4 + detailBottomInset;
    return {option.rect.width(), height};
}

void GitActivityConsoleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const GitCommandLogEntry entry = entryAt(index);
    const QPalette& palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Only the top 24 pixels, even when the row is expanded, so the summary stays at the top and
    // not in the middle of the taller row.
    const QRectF row(option.rect.left() + sidePadding, option.rect.top(), option.rect.width() - 2 * sidePadding,
                     summaryHeight);
    qreal x = row.left();
    const qreal centreY = row.center().y();

    const QColor statusColor = StandardColors::color(
        entry.succeeded() ? StandardColors::Name::green : StandardColors::Name::red, palette);
    const QPixmap icon = symbolPixmap(entry.succeeded() ? u"checkmark.circle.fill" : u"xmark.circle.fill",
                                      QSizeF(11, 11), statusColor, painter->device()->devicePixelRatioF());
    painter->drawPixmap(QPointF(x, centreY - 5.5), icon);
    x += 11 + itemSpacing;

    // Draws at x and moves x past the text and one gap, so the order of the calls is the order on
    // the row.
    auto drawText = [&](const QString& text, const QFont& font, const QColor& color, qreal width) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRectF(x, row.top(), width, row.height()), Qt::AlignVCenter | Qt::TextSingleLine, text);
        x += width + itemSpacing;
    };
    const QFont timeFont = DesignFonts::monospaced(10.5);
    const QString time = timeText(entry.timestamp);
    drawText(time, timeFont, ForegroundStyle::tertiary(palette), QFontMetricsF(timeFont).horizontalAdvance(time));

    const QFont badgeFont = DesignFonts::system(10.5, QFont::Medium);
    const QFontMetricsF badgeMetrics(badgeFont);
    // The badge is 5 wider than its text on each side and 1 higher above and below.
    const QRectF badge(x, centreY - badgeMetrics.height() / 2 - 1,
                       badgeMetrics.horizontalAdvance(entry.repositoryName) + 10, badgeMetrics.height() + 2);
    const QColor badgeFill = KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06);
    painter->setPen(Qt::NoPen);
    painter->setBrush(badgeFill);
    painter->drawRoundedRect(badge, 4, 4);
    painter->setFont(badgeFont);
    painter->setPen(ForegroundStyle::signal(ForegroundStyle::secondary(palette), palette, badgeFill));
    painter->drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, entry.repositoryName);
    x = badge.right() + itemSpacing;

    const QFont durationFont = DesignFonts::monospaced(10.5);
    const QString duration = QString::number(entry.durationMs) + QStringLiteral(" ms");
    const qreal durationWidth = QFontMetricsF(durationFont).horizontalAdvance(duration);
    const QFont commandFont = DesignFonts::monospaced(11.5);
    // The command gets what the badge and duration leave: with the right edge at 588, a duration
    // 40 wide and x at 200, that is 588 - 40 - 8 - 200 = 340. A long repository name can use up
    // the space, and the width then stops at 0.
    const qreal commandWidth = std::max(0.0, row.right() - durationWidth - itemSpacing - x);
    const QString command = RowText::elided(entry.command, QFontMetricsF(commandFont), Qt::ElideRight, commandWidth);
    drawText(command, commandFont, ForegroundStyle::primary(palette), commandWidth);
    // Set from the right edge, so the durations of all rows end at the same place.
    x = row.right() - durationWidth;
    drawText(duration, durationFont, ForegroundStyle::tertiary(palette), durationWidth);

    painter->setPen(Qt::NoPen);
    painter->setBrush(KelvoTheme::withOpacity(palette.color(QPalette::Mid), 0.35));
    // bottom() of an integer rectangle is its last pixel row, which is the 1 added in sizeHint.
    painter->drawRect(QRectF(option.rect.left(), option.rect.bottom(), option.rect.width(), 1));
    painter->restore();
}

QWidget* GitActivityConsoleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                  const QModelIndex& index) const {
    // The entry goes in through the constructor, which is why setEditorData has nothing to do.
    return new ConsoleEntryDetail(entryAt(index), parent);
}

void GitActivityConsoleDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                      const QModelIndex&) const {
    // The reverse of sizeHint: a row of 97 gives 97 - 24 - 4 - 8 - 1 = 60, the measured output
    // height.
    editor->setGeometry(option.rect.left() + detailSideInset, option.rect.top() + summaryHeight + 4,
                        option.rect.width() - 2 * detailSideInset,
                        option.rect.height() - summaryHeight - 4 - detailBottomInset - 1);
}
