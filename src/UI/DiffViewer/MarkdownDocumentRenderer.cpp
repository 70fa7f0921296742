#include "UI/DiffViewer/MarkdownDocumentRenderer.h"

#include "Core/GitEngine/TextLines.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/Syntax/SyntaxHighlighterEngine.h"
#include "Core/Syntax/SyntaxPalette.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/MarkStacks.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/Support/PlainToolTip.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <optional>

namespace MarkdownDocumentRenderer {

namespace {

QStringView trimmedBlanks(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].isSpace() && !TextLines::isLineBreak(text[begin])) ++begin;
    while (end > begin && text[end - 1].isSpace() && !TextLines::isLineBreak(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// The inline markers of one text and where each occurs, found in one pass, so that looking for the marker
// that closes a span is a binary search instead of a scan to the end: a text full of openers that never
// close ("[[[[", "**a **b") is read in n log n, not n².
class Markers {
public:
    enum Kind { backtick, linkMiddle, closingParenthesis, doubleStar, doubleUnderscore, doubleTilde, star, underscore };

    explicit Markers(QStringView text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const bool doubled = i + 1 < text.size() && text[i + 1] == c;
            if (c == u'`') m_positions[backtick].append(i);
            else if (c == u')') m_positions[closingParenthesis].append(i);
            else if (c == u']' && i + 1 < text.size() && text[i + 1] == u'(') m_positions[linkMiddle].append(i);
            else if (c == u'~' && doubled) m_positions[doubleTilde].append(i);
            if (c == u'*') {
                m_positions[star].append(i);
                if (doubled) m_positions[doubleStar].append(i);
            } else if (c == u'_') {
                m_positions[underscore].append(i);
                if (doubled) m_positions[doubleUnderscore].append(i);
            }
        }
    }

    static qsizetype length(Kind kind) {
        return kind == linkMiddle || kind == doubleStar || kind == doubleUnderscore || kind == doubleTilde ? 2 : 1;
    }

    // The first position at or after `from` where the marker starts and ends by `end`; -1 when none.
    qsizetype find(Kind kind, qsizetype from, qsizetype end) const {
        const QList<qsizetype>& positions = m_positions[kind];
        const auto at = std::lower_bound(positions.begin(), positions.end(), from);
        return at != positions.end() && *at + length(kind) <= end ? *at : -1;
    }

    // The position of the marker closing a span opened before `from`, not directly after the opening.
    qsizetype closing(Kind kind, qsizetype from, qsizetype end) const {
        const qsizetype at = find(kind, from, end);
        return at > from ? at : -1;
    }

private:
    std::array<QList<qsizetype>, 8> m_positions;
};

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

// The runs of text[begin, end).
void appendInline(QList<InlineRun>& runs, QStringView text, const Markers& markers, qsizetype begin, qsizetype end,
                  InlineRun style) {
    qsizetype literalStart = begin;
    qsizetype i = begin;
    const auto flush = [&](qsizetype upTo) { appendLiteral(runs, text.sliced(literalStart, upTo - literalStart), style); };
    while (i < end) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < end && text[i + 1].isPunct()) {
            flush(i);
            appendLiteral(runs, text.sliced(i + 1, 1), style);
            i += 2;
            literalStart = i;
            continue;
        }
        if (c == u'`') {
            const qsizetype close = markers.closing(Markers::backtick, i + 1, end);
            if (close > 0) {
                flush(i);
                InlineRun code = style;
                code.code = true;
                appendLiteral(runs, text.sliced(i + 1, close - i - 1), code);
                i = close + 1;
                literalStart = i;
                continue;
            }
        }
        const bool image = c == u'!' && i + 1 < end && text[i + 1] == u'[';
        if (c == u'[' || image) {
            const qsizetype open = image ? i + 1 : i;
            const qsizetype close = markers.find(Markers::linkMiddle, open, end);
            const qsizetype parenthesis = close > open ? markers.find(Markers::closingParenthesis, close + 2, end) : -1;
            if (close > open && parenthesis > close) {
                flush(i);
                InlineRun linked = style;
                // An image shows its description only: what it names is neither loaded nor linked.
                if (!image) linked.link = text.sliced(close + 2, parenthesis - close - 2).trimmed().toString();
                appendInline(runs, text, markers, open + 1, close, linked);
                i = parenthesis + 1;
                literalStart = i;
                continue;
            }
        }
        bool styledSpan = false;
        for (const Markers::Kind marker : {Markers::doubleStar, Markers::doubleUnderscore, Markers::doubleTilde,
                                           Markers::star, Markers::underscore}) {
            const qsizetype length = Markers::length(marker);
            if (markers.find(marker, i, end) != i) continue;
            const qsizetype close = markers.closing(marker, i + length, end);
            if (close < 0 || text[i + length].isSpace()) continue;
            flush(i);
            InlineRun styled = style;
            if (marker == Markers::doubleTilde) styled.strikethrough = true;
            else if (length == 2) styled.strong = true;
            else styled.emphasis = true;
            appendInline(runs, text, markers, i + length, close, styled);
            i = close + length;
            literalStart = i;
            styledSpan = true;
            break;
        }
        if (!styledSpan) ++i;
    }
    flush(end);
}

}  // namespace

QList<Block> blocks(QStringView markdown) {
    QList<Block> result;
    const QList<QStringView> lines = TextLines::splitAtLineEnds(markdown);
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
    appendInline(runs, text, Markers(text), 0, text.size(), {});
    return runs;
}

namespace {

// The formats of one block's runs, made once for each style a run can take: a document of thousands of
// runs then shares a handful of formats instead of building and comparing one for each run.
class InlineFormats {
public:
    InlineFormats(const QTextCharFormat& base, const QPalette& palette) : m_base(base), m_palette(palette) {}

    const QTextCharFormat& of(const InlineRun& run) {
        const int style = (run.strong ? 1 : 0) | (run.emphasis ? 2 : 0) | (run.strikethrough ? 4 : 0) | (run.code ? 8 : 0);
        std::optional<QTextCharFormat>& made = m_styles[style];
        if (!made) {
            made = m_base;
            if (run.strong) made->setFontWeight(QFont::Bold);
            if (run.emphasis) made->setFontItalic(true);
            if (run.strikethrough) made->setFontStrikeOut(true);
            if (run.code) {
                made->setFontFamilies(DesignFonts::monospaced(12).families());
                made->setBackground(KelvoTheme::withOpacity(ForegroundStyle::primary(m_palette), 0.07));
            }
        }
        return *made;
    }

private:
    QTextCharFormat m_base;
    const QPalette& m_palette;
    std::array<std::optional<QTextCharFormat>, 16> m_styles;
};

// Inserts `text` styled until `piecesLeft` styled pieces have gone in, then as plain text in `base`.
void insertInline(QTextCursor& cursor, QStringView text, const QTextCharFormat& base, const QPalette& palette,
                  int& piecesLeft) {
    InlineFormats formats(base, palette);
    // Runs of one style that follow each other (literal markers between plain words) go in as one piece:
    // the layout shapes each piece on its own.
    const QTextCharFormat* pendingFormat = nullptr;
    QString pending;
    const auto flush = [&] {
        if (pendingFormat && !pending.isEmpty()) {
            cursor.insertText(pending, *pendingFormat);
            --piecesLeft;
        }
        pending.clear();
        pendingFormat = nullptr;
    };
    for (const InlineRun& run : inlineRuns(text)) {
        if (run.link.isEmpty() || piecesLeft <= 0) {
            const QTextCharFormat* format = piecesLeft > 0 ? &formats.of(run) : &base;
            if (format != pendingFormat) flush();
            pendingFormat = format;
            pending.append(run.text);
            continue;
        }
        flush();
        QTextCharFormat format = formats.of(run);
        format.setAnchor(true);
        format.setAnchorHref(run.link);
        format.setForeground(ForegroundStyle::signal(StandardColors::accent(palette), palette));
        format.setFontUnderline(true);
        format.setToolTip(plainToolTip(run.link));
        cursor.insertText(run.text, format);
        --piecesLeft;
    }
    flush();
}

}  // namespace

void render(QTextDocument& document, QStringView markdown, const QPalette& palette) {
    document.clear();
    // Shown, never edited: no undo history to keep.
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(18);
    QTextCursor cursor(&document);
    // One edit for the whole document: an edit of its own for each styled run has Qt measure the run's line
    // again each time, which costs the runs times the line's length.
    cursor.beginEditBlock();
    const QColor text = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    // The accent marks (bullets, the quote bar) read as text does on the document's ground.
    const QColor accent = ForegroundStyle::signal(StandardColors::accent(palette), palette);
    bool first = true;
    const auto startBlock = [&](const QTextBlockFormat& format) {
        if (first) cursor.setBlockFormat(format);
        else cursor.insertBlock(format);
        first = false;
    };
    int piecesLeft = PreviewBudget::markdownStyledPieces;
    QTextCharFormat body;
    body.setFont(DesignFonts::system(12.5));
    body.setForeground(text);
    int blocksLeft = PreviewBudget::markdownBlocks;
    qsizetype linesLeftOut = 0;
    for (const Block& block : blocks(MarkStacks::bounded(markdown))) {
        // Past the blocks a document lays out, what follows is only counted, so that the end of the shown
        // part never reads as the end of the file.
        if (blocksLeft <= 0) {
            linesLeftOut += block.kind == Block::Kind::codeBlock ? TextLines::splitAtLineEnds(block.text).size() : 1;
            continue;
        }
        if (block.kind != Block::Kind::codeBlock) --blocksLeft;
        QTextBlockFormat format;
        format.setBottomMargin(8);
        switch (block.kind) {
        case Block::Kind::heading: {
            static constexpr qreal sizes[] = {20, 16.5, 14, 13};
            format.setTopMargin(block.level == 1 ? 8 : 5);
            startBlock(format);
            QTextCharFormat heading = body;
            heading.setFont(DesignFonts::system(sizes[block.level - 1], QFont::Bold));
            insertInline(cursor, block.text, heading, palette, piecesLeft);
            break;
        }
        case Block::Kind::paragraph:
            startBlock(format);
            insertInline(cursor, block.text, body, palette, piecesLeft);
            break;
        case Block::Kind::quote: {
            format.setLeftMargin(13);
            format.setTopMargin(3);
            startBlock(format);
            QTextCharFormat bar = body;
            bar.setForeground(accent);
            bar.setFontWeight(QFont::Black);
            cursor.insertText(QStringLiteral("\u2503 "), bar);
            QTextCharFormat quote = body;
            quote.setForeground(secondary);
            insertInline(cursor, block.text, quote, palette, piecesLeft);
            break;
        }
        case Block::Kind::bullet: {
            format.setLeftMargin(6);
            startBlock(format);
            QTextCharFormat dot = body;
            dot.setFont(DesignFonts::system(13, QFont::Bold));
            dot.setForeground(accent);
            cursor.insertText(QStringLiteral("\u2022  "), dot);
            insertInline(cursor, block.text, body, palette, piecesLeft);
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
            const QList<QStringView> codeLines = TextLines::splitAtLineEnds(block.text);
            const QColor background = KelvoTheme::withOpacity(text, 0.05);
            const QColor codeGround = TextContrast::laidOver(background, palette.color(QPalette::Base));
            const qsizetype shownLines = std::min<qsizetype>(codeLines.size(), blocksLeft);
            blocksLeft -= int(shownLines);
            linesLeftOut += codeLines.size() - shownLines;
            QTextCharFormat code;
            code.setFont(DesignFonts::monospaced(11.5));
            code.setForeground(text);
            // Each line begins after two spaces; the rest of a wrapped line stands under its start.
            const qreal lineIndent = QFontMetricsF(code.font()).horizontalAdvance(QStringLiteral("  "));
            for (qsizetype index = 0; index < shownLines; ++index) {
                QTextBlockFormat codeFormat;
                codeFormat.setBackground(background);
                codeFormat.setLeftMargin(lineIndent);
                codeFormat.setTextIndent(-lineIndent);
                codeFormat.setTopMargin(index == 0 ? 2 : 0);
                codeFormat.setBottomMargin(index + 1 == shownLines ? 10 : 0);
                // A code line wraps at the column's width as the other blocks do. Kept on one line, a long one
                // would be far wider than the view, and every paint would shape and draw the whole of each line
                // it meets on the main thread, however little of it shows.
                startBlock(codeFormat);
                const QString line = codeLines[index].toString();
                cursor.insertText(QStringLiteral("  "), code);
                if (piecesLeft <= 0) {
                    cursor.insertText(line, code);
                    continue;
                }
                // The engine itself, not the diff's cache: a document is rendered off the main thread.
                const HighlightedLine highlighted = SyntaxHighlighterEngine::highlight(line, language);
                qsizetype at = 0;
                for (const SyntaxRun& run : highlighted.runs) {
                    if (run.start > at) cursor.insertText(line.mid(at, run.start - at), code);
                    QTextCharFormat coloured = code;
                    coloured.setForeground(TextContrast::readable(SyntaxPalette::color(run.tokenClass, palette), codeGround,
                                                                  TextContrast::targetForSmallText));
                    if (highlighted.isBold) coloured.setFontWeight(QFont::Bold);
                    cursor.insertText(line.mid(run.start, run.length), coloured);
                    at = run.start + run.length;
                }
                piecesLeft -= int(highlighted.runs.size());
                if (at < line.size()) cursor.insertText(line.mid(at), code);
            }
            break;
        }
        }
    }
    if (linesLeftOut > 0) {
        QTextBlockFormat format;
        format.setTopMargin(12);
        startBlock(format);
        QTextCharFormat note = body;
        note.setForeground(secondary);
        note.setFontItalic(true);
        cursor.insertText(QStringLiteral("The preview ends here: %L1 more lines of this version are left out. "
                                         "Switch the preview off to see the whole diff.")
                              .arg(linesLeftOut),
                          note);
    }
    cursor.endEditBlock();
}

}  // namespace MarkdownDocumentRenderer
