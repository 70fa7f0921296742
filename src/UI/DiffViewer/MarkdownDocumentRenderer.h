#pragma once

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringView>

class QTextDocument;

// A small line-based Markdown renderer for the rich preview: a fixed block grammar read line by line
// (headings, fenced code, quotes, bullets, rules, and every other non-blank line a paragraph of its own),
// with emphasis, strong emphasis, strikethrough, code spans and links inside the text of a block, and fenced
// code coloured by the syntax highlighter. The document it builds holds text only, inserted as text: raw
// HTML stays literal, an image shows its description alone, and a link is only marked for the view to open
// on a click, so showing the document never reads a file or an address.
namespace MarkdownDocumentRenderer {

struct Block {
    enum class Kind { heading, codeBlock, quote, bullet, divider, paragraph };

    int id = 0;  // position in the document's list of blocks
    Kind kind = Kind::paragraph;
    int level = 0;    // 1 to 4, headings only
    QString lang{};   // code blocks only; may be empty
    QString text{};   // the heading, quote, bullet or paragraph text, or the code (lines joined by "\n")

    bool operator==(const Block&) const = default;
};

QList<Block> blocks(QStringView markdown);

// One stretch of a block's text with its inline style.
struct InlineRun {
    QString text{};
    bool strong = false;
    bool emphasis = false;
    bool strikethrough = false;
    bool code = false;
    QString link{};  // the link's target; empty outside links

    bool operator==(const InlineRun&) const = default;
};
// The inline syntax of one block's text; text that is not well-formed syntax stays literal.
QList<InlineRun> inlineRuns(QStringView text);

// Replaces the document's content with the rendered blocks, in one edit. Runs on any thread, for a document
// of that thread; the work is linear in the text's length (up to a log factor). A character keeps the first
// few of the combining marks stacked on it (MarkStacks). A document of more blocks than a preview lays out
// (PreviewBudget::markdownBlocks) shows its first ones, then a note of how many lines it leaves out.
void render(QTextDocument& document, QStringView markdown, const QPalette& palette);

}  // namespace MarkdownDocumentRenderer
