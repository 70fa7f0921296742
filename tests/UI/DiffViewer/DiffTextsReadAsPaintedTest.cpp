// The diff's texts measured in the pixels painted, in light, in dark and after a switch from light to dark:
// the hunk's range, its buttons (also hovered), the line numbers, the +/- markers and each kind of token on
// the removed and added tints, in both layouts; and the supporting texts of the diff's headers and banners.

#include "Core/State/WorkspaceStore.h"
#include "GreenPicture.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DiffViewer/ConflictBannerView.h"
#include "UI/DiffViewer/DiffHeaderView.h"
#include "UI/DiffViewer/DiffHunkCanvas.h"
#include "UI/DiffViewer/DiffLineSelection.h"
#include "UI/DiffViewer/MarkdownRichDiffView.h"
#include "UI/DiffViewer/RichPreviewHeaderBar.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/DiffViewer/VisualImageDiffView.h"
#include "UI/TextsReadAsPainted.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

using TextsReadAsPainted::ShownText;
using TextsReadAsPainted::Site;
using Kind = DiffLine::Kind;

// Each kind of token alone on its line, and how many of its characters are its own colour.
const QList<std::pair<QString, int>> tokenLines{{"QString", 7},  {"return", 6},  {"\"text\"", 6},
                                                {"42", 2},       {"// note", 7}, {"compute()", 7}};

// A hunk of a context line, each token line removed, then added; the last pair differs, so the changed
// word is marked on both sides. A second hunk holds a removed and an added line already staged.
FileChange codeFile() {
    DiffHunk hunk{.header = "@@ -10,8 +10,8 @@", .contextSymbol = "int main()"};
    hunk.lines.append({.kind = Kind::context, .oldLineNumber = 10, .newLineNumber = 10, .content = "int value = 0;"});
    QList<QString> removed;
    for (const auto& [content, length] : tokenLines) removed.append(content);
    QList<QString> added = removed;
    removed.append("Alpha");
    added.append("Omega");
    for (qsizetype i = 0; i < removed.size(); ++i)
        hunk.lines.append({.kind = Kind::deletion, .oldLineNumber = int(11 + i), .content = removed[i]});
    for (qsizetype i = 0; i < added.size(); ++i)
        hunk.lines.append({.kind = Kind::addition, .newLineNumber = int(11 + i), .content = added[i]});
    DiffHunk staged{.header = "@@ -30,1 +30,1 @@"};
    staged.lines.append({.kind = Kind::deletion, .oldLineNumber = 30, .content = "QString", .isStaged = true});
    staged.lines.append({.kind = Kind::addition, .newLineNumber = 30, .content = "QString", .isStaged = true});
    return FileChange{.path = "src/main.cpp", .hunks = {hunk, staged}};
}

QRect inViewport(const DiffHunkCanvas& canvas, const QWidget& host, const QRect& rect) {
    return rect.translated(canvas.viewport()->mapTo(&host, QPoint()));
}

// The texts of the hunk's header: the range and each button, with the button `hovered` (if any) under
// the pointer.
QList<ShownText> headerTexts(DiffHunkCanvas& canvas, const QWidget& host, int hovered) {
    QList<ShownText> texts;
    const QRect firstRow = canvas.rowRect(0, 0);
    const int headerTop = firstRow.top() - DiffHunkCanvas::headerHeight - 1;
    const qreal rangeWidth =
        QFontMetricsF(DesignFonts::monospaced(11, QFont::DemiBold)).horizontalAdvance(canvas.file().hunks[0].header);
    texts.append({"hunk range", inViewport(canvas, host, QRect(12, headerTop + 8, int(rangeWidth), DiffHunkCanvas::headerHeight - 16))});
    for (int i = 0; i < canvas.hunkButtons(0).size(); ++i) {
        const QRect button = canvas.hunkButtonRect(0, i);
        if (i == hovered) {
            QMouseEvent move(QEvent::MouseMove, button.center(), canvas.viewport()->mapToGlobal(button.center()),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(canvas.viewport(), &move);
        }
        texts.append({(i == hovered ? "hovered " : "") + canvas.hunkButtons(0)[i].title,
                      inViewport(canvas, host, button.adjusted(3, 3, -3, -3))});
    }
    return texts;
}

// A code line's first `length` characters drawn from `left` on `row`.
QRect codeRect(const DiffHunkCanvas& canvas, const QWidget& host, qreal fontSize, int left, const QRect& row, int length) {
    const qreal advance = QFontMetricsF(DesignFonts::monospaced(fontSize)).horizontalAdvance(QLatin1Char('0'));
    return inViewport(canvas, host, QRect(left, row.top() + 2, int(advance * length), row.height() - 4));
}

QList<ShownText> unifiedRowTexts(DiffHunkCanvas& canvas, const QWidget& host) {
    QList<ShownText> texts;
    const QList<DiffLine>& lines = canvas.file().hunks[0].lines;
    for (int row = 0; row < lines.size(); ++row) {
        const DiffLine& line = lines[row];
        const QRect rect = canvas.rowRect(0, row);
        const QString which = QStringLiteral("row %1 ").arg(row);
        if (line.oldLineNumber) texts.append({which + "old number", inViewport(canvas, host, QRect(3, rect.top() + 1, 38, rect.height() - 2))});
        if (line.newLineNumber) texts.append({which + "new number", inViewport(canvas, host, QRect(47, rect.top() + 1, 38, rect.height() - 2))});
        if (line.kind != Kind::context) texts.append({which + "marker", inViewport(canvas, host, QRect(91, rect.top() + 1, 20, rect.height() - 2))});
        // Rows 1 on are the removed lines, then the added ones, each as long as its token (the last pair 3).
        const int length = row == 0 ? 3 : tokenLines.value((row - 1) % (tokenLines.size() + 1), {QString(), 3}).second;
        texts.append({which + "code " + line.content, codeRect(canvas, host, 12, DiffHunkCanvas::gutterWidth + 6, rect, length)});
    }
    // A staged line: its number in the gutter, its marker and code on the row, the marker first.
    for (int row = 0; row < 2; ++row) {
        const QRect rect = canvas.rowRect(1, row);
        const QString which = QStringLiteral("staged row %1 ").arg(row);
        texts.append({which + "number", inViewport(canvas, host, QRect(row == 0 ? 3 : 47, rect.top() + 1, 38, rect.height() - 2))});
        texts.append({which + "marker", inViewport(canvas, host, QRect(DiffHunkCanvas::gutterWidth, rect.top() + 1, 14, rect.height() - 2))});
        texts.append({which + "code", codeRect(canvas, host, 12, DiffHunkCanvas::gutterWidth + 16, rect, 7)});
    }
    return texts;
}

QList<ShownText> sideBySideRowTexts(DiffHunkCanvas& canvas, const QWidget& host) {
    QList<ShownText> texts;
    const int width = std::max(canvas.viewport()->width(), 640);
    const int rightLeft = (width - DiffHunkCanvas::connectorWidth) / 2 + DiffHunkCanvas::connectorWidth;
    const int pairs = int(tokenLines.size()) + 2;  // the context line, then each removed line beside its addition
    for (int row = 0; row < pairs; ++row) {
        const QRect rect = canvas.rowRect(0, row);
        const int length = row == 0 ? 3 : tokenLines.value(row - 1, {QString(), 3}).second;
        for (const int left : {0, rightLeft}) {
            const QString which = QStringLiteral("pair %1 %2 ").arg(row).arg(left == 0 ? "left" : "right");
            texts.append({which + "number", inViewport(canvas, host, QRect(left, rect.top() + 1, 38, rect.height() - 2))});
            texts.append({which + "code", codeRect(canvas, host, 11.5, left + 50, rect, length)});
        }
    }
    return texts;
}

QLabel* labelIn(QWidget& host, const QString& text) {
    for (QLabel* label : host.findChildren<QLabel*>())
        if (label->text() == text && label->isVisible()) return label;
    ADD_FAILURE() << "no label " << text.toStdString();
    return nullptr;
}

ShownText label(QWidget& host, const QString& text) {
    const QLabel* found = labelIn(host, text);
    return {text, found ? TextsReadAsPainted::placeIn(*found, host) : QRect()};
}

class DiffTextsReadAsPainted : public testing::Test {
protected:
    WorkspaceStore store;
    DiffLineSelection selection;

    Site canvasSite(const QString& name, DiffLayoutMode mode, int hoveredButton) {
        return {name,
                [this, mode](QWidget& host) {
                    auto* canvas = new DiffHunkCanvas(store, selection, &host);
                    canvas->setFile(codeFile(), true);
                    canvas->setLayoutMode(mode);
                    host.layout()->addWidget(canvas);
                },
                [mode, hoveredButton](QWidget& host) {
                    auto& canvas = *host.findChild<DiffHunkCanvas*>();
                    QList<ShownText> texts = headerTexts(canvas, host, hoveredButton);
                    texts += mode == DiffLayoutMode::unified ? unifiedRowTexts(canvas, host) : sideBySideRowTexts(canvas, host);
                    return texts;
                },
                QSize(900, 560)};
    }
};

}  // namespace

TEST_F(DiffTextsReadAsPainted, EveryTextReadsOnWhatIsPaintedUnderIt) {
    const QByteArray png = greenPictureBytes(64, 48);
    TextsReadAsPainted::expectEachReads({
        canvasSite("unified diff", DiffLayoutMode::unified, -1),
        canvasSite("unified diff, first button hovered", DiffLayoutMode::unified, 0),
        canvasSite("unified diff, last button hovered", DiffLayoutMode::unified, 1),
        canvasSite("side-by-side diff", DiffLayoutMode::sideBySide, -1),
        {"diff header",
         [this](QWidget& host) {
             auto* header = new DiffHeaderView(store, &host);
             header->show(codeFile(), true, false, false, false, {});
             host.layout()->addWidget(header);
             host.layout()->addWidget(new ConflictBannerView(store, &host));
             host.layout()->addWidget(new RichPreviewHeaderBar("doc.richtext", "Rendered Preview", &host));
         },
         [](QWidget& host) {
             return QList<ShownText>{TextsReadAsPainted::child(host, "diffFolder"),
                                     TextsReadAsPainted::child(host, "diffConflictBannerDetail"),
                                     TextsReadAsPainted::child(host, "richPreviewTitle")};
         }},
        {"image comparison",
         [png](QWidget& host) {
             auto* view = new VisualImageDiffView(&host);
             view->setImages(FileChange{.path = "a.png", .isBinaryImage = true}, png, png.left(png.size() - 10));
             ASSERT_TRUE(waitFor([&] { return !view->canvas().isDecoding(); }));
             view->setCompareMode(VisualImageDiffView::CompareMode::onionSkin);
             host.layout()->addWidget(view);
         },
         [](QWidget& host) {
             return QList<ShownText>{label(host, "Before"), label(host, "After"), TextsReadAsPainted::child(host, "imageSizeDelta")};
         }},
        {"key path filter holding text",
         [](QWidget& host) {
             auto* view = new StructuredKeyValueDiffView(false, &host);
             view->setTexts(R"({"name": "kelvo", "retries": 3})", R"({"name": "kelvo", "retries": 4})");
             ASSERT_TRUE(waitFor([&] { return !view->isReading(); }));
             view->findChild<QLineEdit*>("structuredFilter")->setText("retries");
             host.layout()->addWidget(view);
         },
         [](QWidget& host) {
             // The field's symbols (its magnifying glass, and its clear button once it has faded in) are
             // measured as controls with every other mark.
             const auto* view = host.findChild<StructuredKeyValueDiffView*>();
             EXPECT_TRUE(waitFor([&] { return !view->isReading(); }));
             waitFor([] { return false; }, std::chrono::milliseconds(400));
             return QList<ShownText>{};
         }},
        {"markdown columns",
         [](QWidget& host) {
             auto* view = new MarkdownRichDiffView(&host);
             view->setTexts("# Before", "# After");
             host.layout()->addWidget(view);
         },
         [](QWidget& host) {
             // A switch of appearance renders the documents again.
             const auto* view = host.findChild<MarkdownRichDiffView*>();
             EXPECT_TRUE(waitFor([&] { return !view->isRendering(); }));
             QList<ShownText> texts;
             for (QWidget* row : host.findChildren<QWidget*>("markdownColumnTitle"))
                 for (const QLabel* title : row->findChildren<QLabel*>())
                     if (title->isVisible()) texts.append({title->text(), TextsReadAsPainted::placeIn(*title, host)});
             EXPECT_FALSE(texts.isEmpty());
             return texts;
         }},
    });
}
