#include "UI/DiffViewer/MarkdownDocumentRenderer.h"

#include "Core/GitEngine/TextLines.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/DiffSyntaxHighlighter.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/Support/PlainToolTip.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace MarkdownDocumentRenderer {

namespace {

QStringView trimmedBlanks(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].isSpace() && !TextLines::isLineBreak(text[begin])) ++begin;
    while (end > begin && text[end - 1].isSpace() && !TextLines::isLineBreak(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// The position of `marker` closing a span opened before `from`, not directly after the opening.
qsizetype closing(QStringView text, qsizetype from, QStringView marker) {
    const qsizetype at = text.indexOf(marker, from);
    return at > from ? at : -1;
}

void appendInline(QList<InlineRun>& runs, QStringView text, InlineRun style);

void appendLiteral(QList<InlineRun>& runs, QStringView text, const InlineRun& style) {
    if (text.isEmpty()) return;
    if (!runs.isEmpty()) {
        InlineRun& last = runs.last();
        if (last.strong == style.strong && last.emphasis == style.emphasis && last.strikethrough == style.strikethrough &&
            last.code == style.code && last.link == style.link) {
            last.text += text;
            return;
        }
    }
    InlineRun run = style;
    run.text = text.toString();
    runs.append(run);
}

void appendInline(QList<InlineRun>& runs, QStringView text, InlineRun style) {
    qsizetype literalStart = 0;
    qsizetype i = 0;
    const auto flush = [&](qsizetype end) { appendLiteral(runs, text.mid(literalStart, end - literalStart), style); };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size() && text[i + 1].isPunct()) {
            flush(i);
            appendLiteral(runs, text.mid(i + 1, 1), style);
            i += 2;
            literalStart = i;
            continue;
        }
        if (c == u'`') {
            const qsizetype end = closing(text, i + 1, u"`");
            if (end > 0) {
                flush(i);
                InlineRun code = style;
                code.code = true;
                appendLiteral(runs, text.mid(i + 1, end - i - 1), code);
                i = end + 1;
                literalStart = i;
                continue;
            }
        }
        const bool image = c == u'!' && i + 1 < text.size() && text[i + 1] == u'[';
        if (c == u'[' || image) {
            const qsizetype open = image ? i + 1 : i;
            const qsizetype close = text.indexOf(u"](", open);
            const qsizetype end = close > open ? text.indexOf(u')', close + 2) : -1;
            if (close > open && end > close) {
                flush(i);
                InlineRun linked = style;
                // An image shows its description only: what it names is neither loaded nor linked.
                if (!image) linked.link = text.mid(close + 2, end - close - 2).trimmed().toString();
                appendInline(runs, text.mid(open + 1, close - open - 1), linked);
                i = end + 1;
                literalStart = i;
                continue;
            }
        }
        bool styledSpan = false;
        for (const QStringView marker : {QStringView(u"**"), QStringView(u"__"), QStringView(u"~~"), QStringView(u"*"),
                                         QStringView(u"_")}) {
            if (!text.mid(i).startsWith(marker)) continue;
            const qsizetype end = closing(text, i + marker.size(), marker);
            if (end < 0 || text[i + marker.size()].isSpace()) continue;
            flush(i);
            InlineRun styled = style;
            if (marker == u"~~") styled.strikethrough = true;
            else if (marker.size() == 2) styled.strong = true;
            else styled.emphasis = true;
            appendInline(runs, text.mid(i + marker.size(), end - i - marker.size()), styled);
            i = end + marker.size();
            literalStart = i;
            styledSpan = true;
            break;
        }
        if (!styledSpan) ++i;
    }
    flush(text.size());
}

}  // namespace

QList<Block> blocks(QStringView markdown) {
    QList<Block> result;
    const QList<QStringView> lines = TextLines::splitAtEveryLineBreak(markdown);
    int nextID = 0;
    qsizetype i = 0;
    const auto append = [&](Block block) {
        block.id = nextID++;
        result.append(std::move(block));
    };
    while (i < lines.size()) {
        const QStringView line = lines[i];
        const QStringView trimmed = trimmedBlanks(line);
        if (trimmed.isEmpty()) {
            ++i;
            continue;
        }
        if (trimmed.startsWith(u"```")) {
            Block code{.kind = Block::Kind::codeBlock, .lang = trimmedBlanks(trimmed.mid(3)).toString()};
            QStringList codeLines;
            qsizetype j = i + 1;
            while (j < lines.size() && !trimmedBlanks(lines[j]).startsWith(u"```")) codeLines.append(lines[j++].toString());
            code.text = codeLines.join(u'\n');
            append(std::move(code));
            i = j + 1;
            continue;
        }
        if (trimmed == u"---" || trimmed == u"***" || trimmed == u"___") {
            append({.kind = Block::Kind::divider});
        } else if (trimmed.startsWith(u'#')) {
            qsizetype marks = 0;
            while (marks < trimmed.size() && trimmed[marks] == u'#') ++marks;
            append({.kind = Block::Kind::heading, .level = int(std::min<qsizetype>(marks, 4)),
                    .text = trimmedBlanks(trimmed.mid(marks)).toString()});
        } else if (trimmed.startsWith(u'>')) {
            append({.kind = Block::Kind::quote, .text = trimmedBlanks(trimmed.mid(1)).toString()});
        } else if (trimmed.startsWith(u"- ") || trimmed.startsWith(u"* ")) {
            append({.kind = Block::Kind::bullet, .text = trimmed.mid(2).toString()});
        } else {
            append({.kind = Block::Kind::paragraph, .text = line.toString()});
        }
        ++i;
    }
    return result;
}

QList<InlineRun> inlineRuns(QStringView text) {
    QList<InlineRun> runs;
    appendInline(runs, text, {});
    return runs;
}

namespace {

void insertInline(QTextCursor& cursor, QStringView text, const QTextCharFormat& base, const QPalette& palette) {
    for (const InlineRun& run : inlineRuns(text)) {
        QTextCharFormat format = base;
        if (run.strong) format.setFontWeight(QFont::Bold);
        if (run.emphasis) format.setFontItalic(true);
        if (run.strikethrough) format.setFontStrikeOut(true);
        if (run.code) {
            format.setFontFamilies(DesignFonts::monospaced(12).families());
            format.setBackground(KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.07));
        }
        if (!run.link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(run.link);
            format.setForeground(StandardColors::accent(palette));
            format.setFontUnderline(true);
            format.setToolTip(plainToolTip(run.link));
        }
        cursor.insertText(run.text, format);
    }
}

}  // namespace

void render(QTextDocument& document, QStringView markdown, const QPalette& palette) {
    document.clear();
    document.setDocumentMargin(18);
    QTextCursor cursor(&document);
    const QColor text = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    const QColor accent = StandardColors::accent(palette);
    bool first = true;
    const auto startBlock = [&](const QTextBlockFormat& format) {
        if (first) cursor.setBlockFormat(format);
        else cursor.insertBlock(format);
        first = false;
    };
    QTextCharFormat body;
    body.setFont(DesignFonts::system(12.5));
    body.setForeground(text);
    for (const Block& block : blocks(markdown)) {
        QTextBlockFormat format;
        format.setBottomMargin(8);
        switch (block.kind) {
        case Block::Kind::heading: {
            static constexpr qreal sizes[] = {20, 16.5, 14, 13};
            format.setTopMargin(block.level == 1 ? 8 : 5);
            startBlock(format);
            QTextCharFormat heading = body;
            heading.setFont(DesignFonts::system(sizes[block.level - 1], QFont::Bold));
            insertInline(cursor, block.text, heading, palette);
            break;
        }
        case Block::Kind::paragraph:
            startBlock(format);
            insertInline(cursor, block.text, body, palette);
            break;
        case Block::Kind::quote: {
            format.setLeftMargin(13);
            format.setTopMargin(3);
            startBlock(format);
            QTextCharFormat bar = body;
            bar.setForeground(KelvoTheme::withOpacity(accent, 0.55));
            bar.setFontWeight(QFont::Black);
            cursor.insertText(QStringLiteral("\u2503 "), bar);
            QTextCharFormat quote = body;
            quote.setForeground(secondary);
            insertInline(cursor, block.text, quote, palette);
            break;
        }
        case Block::Kind::bullet: {
            format.setLeftMargin(6);
            startBlock(format);
            QTextCharFormat dot = body;
            dot.setFont(DesignFonts::system(13, QFont::Bold));
            dot.setForeground(accent);
            cursor.insertText(QStringLiteral("\u2022  "), dot);
            insertInline(cursor, block.text, body, palette);
            break;
        }
        case Block::Kind::divider: {
            format.setTopMargin(4);
            format.setBottomMargin(12);
            format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
            startBlock(format);
            break;
        }
        case Block::Kind::codeBlock: {
            const SyntaxLanguage language = detectSyntaxLanguage(block.lang.isEmpty() ? QStringLiteral("swift") : block.lang);
            const QList<QStringView> codeLines = TextLines::splitAtEveryLineBreak(block.text);
            const QColor background = KelvoTheme::withOpacity(text, 0.05);
            for (qsizetype index = 0; index < codeLines.size(); ++index) {
                QTextBlockFormat codeFormat;
                codeFormat.setBackground(background);
                codeFormat.setLeftMargin(0);
                codeFormat.setTopMargin(index == 0 ? 2 : 0);
                codeFormat.setBottomMargin(index + 1 == codeLines.size() ? 10 : 0);
                codeFormat.setNonBreakableLines(true);
                startBlock(codeFormat);
                QTextCharFormat code;
                code.setFont(DesignFonts::monospaced(11.5));
                code.setForeground(text);
                const QString line = codeLines[index].toString();
                const HighlightedLine highlighted = DiffSyntaxHighlighter::highlight(line, language);
                qsizetype at = 0;
                cursor.insertText(QStringLiteral("  "), code);
                for (const SyntaxRun& run : highlighted.runs) {
                    if (run.start > at) cursor.insertText(line.mid(at, run.start - at), code);
                    QTextCharFormat coloured = code;
                    coloured.setForeground(SyntaxPalette::color(run.tokenClass, palette));
                    if (highlighted.isBold) coloured.setFontWeight(QFont::Bold);
                    cursor.insertText(line.mid(run.start, run.length), coloured);
                    at = run.start + run.length;
                }
                if (at < line.size()) cursor.insertText(line.mid(at), code);
            }
            break;
        }
        }
    }
}

}  // namespace MarkdownDocumentRenderer
