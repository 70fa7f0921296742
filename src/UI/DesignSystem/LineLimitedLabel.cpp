#include "UI/DesignSystem/LineLimitedLabel.h"

#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/WrappedLines.h"

#include <QEvent>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

LineLimitedLabel::LineLimitedLabel(int lineLimit, const QFont& font, const char* objectName, QWidget* parent)
    : QLabel(parent), m_lineLimit(lineLimit) {
    setObjectName(QString::fromLatin1(objectName));
    setTextFormat(Qt::PlainText);
    setFont(font);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void LineLimitedLabel::setFullText(const QString& text) {
    m_fullText = text;
    m_textSize.reset();
    fit();
    updateGeometry();
}

QString LineLimitedLabel::shownText(int width) const {
    const QMargins margins = contentsMargins();
    const int textWidth = width - margins.left() - margins.right() - 2 * margin();
    if (m_fullText.isEmpty() || textWidth <= 0) return {};
    return wrappedLines(m_fullText, font(), textWidth, m_lineLimit, LineBreaks::kept).join(u'\n');
}

int LineLimitedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const QString shown = shownText(width);
    const int lines = shown.isEmpty() ? 1 : int(shown.count(u'\n')) + 1;
    return linesHeight(lines) + margins.top() + margins.bottom() + 2 * margin();
}

int LineLimitedLabel::linesHeight(int lines) const {
    // The label lays each line out on whole pixels, rounded up from the font's exact spacing, which the
    // whole-pixel metrics can round down.
    return lines * int(std::ceil(QFontMetricsF(font()).lineSpacing()));
}

QSize LineLimitedLabel::sizeHint() const {
    // As wide as the longest of the lines it can show, unwrapped: a layout with room for it wraps nothing,
    // and shows those lines. Lines past the limit are never shown, so only the first ones are measured, each
    // only on the part the widest line can hold; nothing is laid out.
    const QMargins margins = contentsMargins();
    const QSize chrome(margins.left() + margins.right() + 2 * margin(), margins.top() + margins.bottom() + 2 * margin());
    const QSize unwrapped = unwrappedTextSize() + chrome;
    // A label held narrower than that (a fixed width) wraps at its width, and asks for the lines it shows there.
    if (unwrapped.width() > maximumWidth()) return {maximumWidth(), heightForWidth(maximumWidth())};
    return unwrapped;
}

QSize LineLimitedLabel::unwrappedTextSize() const {
    if (m_textSize) return *m_textSize;
    const QFontMetricsF metrics(font());
    const qsizetype room = RowText::capacity(metrics, RowText::widestLine);
    int widest = 0;
    int lines = 0;
    QStringView rest(m_fullText);
    while (lines < m_lineLimit) {
        const QStringView head = rest.first(std::min(rest.size(), room));
        const qsizetype end = head.indexOf(u'\n');
        // Rounded up: a hint a fraction narrower than the line would wrap its last word at that width.
        const QString line = (end < 0 ? head : head.first(end)).toString();
        widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(line))));
        ++lines;
        if (end < 0) break;  // the last line, or one wider than any line is laid out
        rest = rest.sliced(end + 1);
    }
    // A line wider than the widest hint wraps onto the lines left.
    if (widest > int(RowText::widestLine)) lines = m_lineLimit;
    m_textSize = QSize(std::min(widest, int(RowText::widestLine)), linesHeight(lines));
    return *m_textSize;
}

QSize LineLimitedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")),
            linesHeight(1) + margins.top() + margins.bottom() + 2 * margin()};
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event) {
    fit();
    QLabel::resizeEvent(event);
}

void LineLimitedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_textSize.reset();
        fit();
        updateGeometry();
    }
}

void LineLimitedLabel::fit() {
    const QString shown = shownText(width());
    if (shown != text()) setText(shown);
}
