#include "UI/DesignSystem/LineLimitedLabel.h"

#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/WrappedLines.h"

#include <QEvent>
#include <QFontMetricsF>

#include <algorithm>

LineLimitedLabel::LineLimitedLabel(int lineLimit, const QFont& font, const char* objectName, QWidget* parent)
    : QLabel(parent), m_lineLimit(lineLimit) {
    setObjectName(QString::fromLatin1(objectName));
    setTextFormat(Qt::PlainText);
    setFont(font);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void LineLimitedLabel::setFullText(const QString& text) {
    m_fullText = text;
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
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

QSize LineLimitedLabel::sizeHint() const {
    // As wide as the longest of the lines it can show, unwrapped: a layout with room for it wraps nothing.
    // Lines past the limit are never shown, so only the first ones are measured, and each only on its start.
    const QFontMetricsF metrics(font());
    int widest = 0;
    QStringView rest(m_fullText);
    for (int line = 0; line < m_lineLimit && !rest.isEmpty(); ++line) {
        const qsizetype end = rest.indexOf(u'\n');
        const QString shown = RowText::window(end < 0 ? rest : rest.first(end), metrics, RowText::widestLine, Qt::ElideNone);
        widest = std::max(widest, fontMetrics().horizontalAdvance(shown));
        rest = end < 0 ? QStringView() : rest.sliced(end + 1);
    }
    const QMargins margins = contentsMargins();
    const int width = std::min(widest, int(RowText::widestLine)) + margins.left() + margins.right() + 2 * margin();
    return {width, heightForWidth(width)};
}

QSize LineLimitedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")),
            fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin()};
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event) {
    fit();
    QLabel::resizeEvent(event);
}

void LineLimitedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fit();
        updateGeometry();
    }
}

void LineLimitedLabel::fit() {
    const QString shown = shownText(width());
    if (shown != text()) setText(shown);
}
