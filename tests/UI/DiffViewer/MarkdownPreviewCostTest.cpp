// What a Markdown preview costs to build and to paint grows with its text: not with the styled runs on a line
// (each once laid out again for every run), nor with the marks stacked on one character.

#include "support/HostilePreviewInputs.h"
#include "support/WaitFor.h"
#include "UI/DiffViewer/LaidOutDocumentView.h"
#include "UI/DiffViewer/MarkStacks.h"
#include "UI/DiffViewer/MarkdownDocumentRenderer.h"
#include "UI/DiffViewer/MarkdownRichDiffView.h"
#include "UI/DiffViewer/PreviewBudget.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>

using namespace HostilePreviewInputs;

namespace {

// The document `markdown` renders to, and how many edits built it: Qt measures the changed line again after
// each edit, so a line built in an edit per run costs its runs times its length.
struct RenderedMarkdown {
    QString text;
    int edits = 0;
};

RenderedMarkdown renderedMarkdown(const QString& markdown) {
    QTextDocument document;
    RenderedMarkdown rendered;
    QObject::connect(&document, &QTextDocument::contentsChanged, [&rendered] { ++rendered.edits; });
    MarkdownDocumentRenderer::render(document, markdown, QPalette());
    rendered.text = document.toPlainText();
    return rendered;
}

}  // namespace

TEST(MarkdownPreviewCost, ADocumentIsBuiltInAsManyEditsAsOneWordWhateverItsRuns) {
    const int oneWord = renderedMarkdown(QStringLiteral("a")).edits;
    struct Case {
        const char* what;
        QString markdown;
    };
    for (const Case& c : {Case{"one line of emphasis runs", repeatedLines("*a* ", 300, 1)},
                          Case{"lines of code spans", repeatedLines("`a` ", 300, 3)},
                          Case{"lines of links", repeatedLines("[a](b)", 300, 2)},
                          Case{"emphasis that never closes", repeatedLines("*a ", 300, 2)},
                          Case{"every kind of block", "# Title **b**\n> a *quote*\n- a `bullet`\n```js\nlet a = 1;\n```\n"
                                                       "---\nA [link](https://example.com) and ~~text~~.\n"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(renderedMarkdown(c.markdown).edits, oneWord);
    }
}

// A document of more styled runs than a preview lays out styles them up to its bound and goes on with the
// rest of its text unstyled: every character is there, in no more pieces than the bound and its blocks.
TEST(MarkdownPreviewCost, StylesNoMoreRunsThanItsBoundAndKeepsEveryCharacter) {
    const QString markdown = repeatedLines("`a` ", 2500, 26) + "\n```js\nlet a = 1;\n```\n";
    QTextDocument document;
    MarkdownDocumentRenderer::render(document, markdown, QPalette());
    int pieces = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) ++pieces;
    EXPECT_LE(pieces, PreviewBudget::markdownStyledPieces + document.blockCount() * 2);
    EXPECT_EQ(document.toPlainText().count(u'a'), 2500 * 26 + 1) << "a character went missing";
    EXPECT_TRUE(document.toPlainText().endsWith("let a = 1;"));
}

// The files that took minutes to show: each line as long as a preview lays out, the whole just within the
// characters a Markdown preview reads.
TEST(MarkdownPreviewCost, LinesOfThousandsOfRunsAreShown) {
    struct Case {
        const char* what;
        QString markdown;
    };
    const QList<Case> cases{
        {"four lines of emphasis runs", repeatedLines("*a* ", 2499, 4)},
        {"lines of code spans", repeatedLines("`a` ", 2500, 26)},
        {"lines of links", repeatedLines("[a](b)", 1666, 26)},
        {"lines of emphasis that never closes", repeatedLines("*a ", 3333, 26)},
        {"lines of one letter under thousands of marks", repeatedLines(accentedLetter(9998), 1, 26)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.markdown.size(), PreviewBudget::markdownCharacters);
        MarkdownRichDiffView view;
        view.resize(900, 600);
        view.show();
        view.setTexts(QString(), c.markdown);
        // Minutes was the fault; the time it takes now is the benchmark's to measure.
        ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }, std::chrono::minutes(3)));
        const auto* column = view.findChild<QWidget*>("markdownAfter")->findChild<LaidOutDocumentView*>();
        EXPECT_TRUE(column->isVisible());
        ASSERT_NE(column->document(), nullptr);
        EXPECT_FALSE(column->document()->isEmpty());
    }
}

// A character keeps a few of the marks stacked on it: what real scripts stack shows as written, and a stack of
// thousands shows its first few, so no line takes seconds to shape or to paint.
TEST(MarkdownPreviewCost, AStackOfMarksKeepsItsFirstFew) {
    const QString few(MarkStacks::drawnMarks, QChar(0x0301));
    const QString astralMark = QString::fromUcs4(U"\U0001D167");  // a combining mark outside the basic plane
    struct Case {
        const char* what;
        QString markdown;
        QString shown;
    };
    const QList<Case> cases{
        {"thousands of marks on each line", repeatedLines(accentedLetter(9998), 1, 3), ("a" + few + "\n").repeated(2) + "a" + few},
        {"decomposed Vietnamese", QStringLiteral("Ti\u0065\u0323\u0302ng Vi\u0065\u0323\u0302t"),
         QStringLiteral("Ti\u0065\u0323\u0302ng Vi\u0065\u0323\u0302t")},
        {"marks outside the basic plane", "b" + astralMark.repeated(40) + " c", "b" + astralMark.repeated(MarkStacks::drawnMarks) + " c"},
        {"marks in a code block", "```\nx" + QString(50, QChar(0x0301)) + "\n```", "  x" + few},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(renderedMarkdown(c.markdown).text, c.shown);
    }
}

// A document of more blocks than a preview lays out shows its first ones and then says how many lines of the
// version it leaves out; one within the bound shows whole, with no note. A code block that crosses the bound
// shows the lines that fit.
TEST(MarkdownPreviewCost, PastItsBlocksADocumentSaysHowManyLinesItLeavesOut) {
    const int bound = PreviewBudget::markdownBlocks;
    struct Case {
        const char* what;
        QString markdown;
        int shownBlocks;
        qsizetype leftOut;  // 0: no note
    };
    const QList<Case> cases{
        {"one-letter lines up to the bound", repeatedLines("a", 1, bound), bound, 0},
        {"131,000 one-letter lines", repeatedLines("a", 1, 131000), bound, 131000 - bound},
        {"a code block across the bound", repeatedLines("a", 1, bound - 2) + "```\n1\n2\n3\n4\n5\n```\nlast\n",
         bound, 3 + 1},
        {"blank lines are no blocks", repeatedLines("a\n", 1, bound), bound, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument document;
        MarkdownDocumentRenderer::render(document, c.markdown, QPalette());
        const QString last = document.lastBlock().text();
        if (c.leftOut == 0) {
            EXPECT_EQ(document.blockCount(), c.shownBlocks);
            EXPECT_FALSE(last.contains("left out")) << last.toStdString();
        } else {
            EXPECT_EQ(document.blockCount(), c.shownBlocks + 1);
            EXPECT_TRUE(last.contains(QLocale().toString(c.leftOut) + " more lines")) << last.toStdString();
        }
    }
}
