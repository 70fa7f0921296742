// Renders the diff viewer's faces (unified, side by side, image, Markdown, JSON, CSV) in light and dark;
// with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there to be looked at.

#include "Core/State/StoreTestSupport.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "support/HostilePreviewInputs.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DiffViewer/MarkdownRichDiffView.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/DiffViewer/TabularCSVDiffView.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

// Pass {} for the side a line does not exist on: a deletion has no new number and an addition no
// old one. The numbers are stored exactly as given, so each caller has to keep the two counts in
// step by hand.
DiffLine line(DiffLine::Kind kind, std::optional<int> oldNumber, std::optional<int> newNumber, const QString& content,
              bool staged = false) {
    return DiffLine{.kind = kind, .oldLineNumber = oldNumber, .newLineNumber = newNumber, .content = content,
                    .isStaged = staged};
}

// The additions and deletions given at the end are typed in, not counted from the hunks, so they
// must be changed along with the lines: 2 + 1 additions and 1 + 2 deletions make 3 and 3.
FileChange swiftFile() {
    using K = DiffLine::Kind;
    DiffHunk first{.header = "@@ -10,7 +10,8 @@", .contextSymbol = "struct DiffRenderer {"};
    first.lines = {line(K::context, 10, 10, "    let palette: SyntaxPalette"),
                   line(K::context, 11, 11, "    var cache = [String: Int]()  // keyed by text"),
                   line(K::deletion, 12, {}, "    func render(_ line: String, width: Int = 80) -> String {"),
                   line(K::addition, {}, 12, "    func render(_ line: String, width: Int = 120) -> String {", true),
                   line(K::addition, {}, 13, "        guard !line.isEmpty else { return \"\" }"),
                   line(K::context, 13, 14, "        return highlight(line, maxWidth: width)"),
                   line(K::context, 14, 15, "    }")};
    DiffHunk second{.header = "@@ -40,4 +41,3 @@", .contextSymbol = "extension DiffRenderer {"};
    second.lines = {line(K::context, 40, 41, "    @MainActor"),
                    line(K::deletion, 41, {}, "    static let shared = DiffRenderer(palette: .light)"),
                    line(K::deletion, 42, {}, "    static let retries = 3"),
                    line(K::addition, {}, 42, "    static let shared = DiffRenderer(palette: .dark)"),
                    line(K::context, 43, 43, "}")};
    return FileChange{.path = "Sources/Diff/DiffRenderer.swift", .additions = 3, .deletions = 3,
                      .hunks = {first, second}};
}

QByteArray png(const QColor& color, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it is cleared before painting; the area around
    // the ellipse stays transparent in the encoded PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    // The 8-pixel inset turns a 160 by 120 image into an ellipse of 144 by 104. A size of 16 or
    // less in either direction would leave nothing to draw.
    painter.drawEllipse(QRectF(QPointF(0, 0), size).adjusted(8, 8, -8, -8));
    // Painting has to be finished before the image is read for encoding below.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into `bytes` without owning it, so `bytes` is declared first and
    // outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Whether no preview in `view` is busy (decoding and parsing run off the main thread).
template <typename Preview, typename IsBusy>
bool noneBusy(const QWidget& view, IsBusy isBusy) {
    // The search goes through all descendants, not just direct children. With no preview of this
    // type the list is empty and the answer is true, so a plain text diff counts as settled at
    // once.
    const QList<Preview*> previews = view.findChildren<Preview*>();
    return std::none_of(previews.begin(), previews.end(), isBusy);
}

// Tells only how things stand at the moment of the call, so it has to be polled. A preview type
// that works in the background needs its own clause here, or pictures may be taken before it is
// done.
bool previewsSettled(const QWidget& view) {
    return noneBusy<ImageComparisonCanvas>(view, [](auto* canvas) { return canvas->isDecoding() || canvas->isRenderingDrawing(); }) &&
           noneBusy<MarkdownRichDiffView>(view, [](auto* markdown) { return markdown->isRendering(); }) &&
           noneBusy<StructuredKeyValueDiffView>(view, [](auto* structured) { return structured->isReading(); }) &&
           noneBusy<TabularCSVDiffView>(view, [](auto* table) { return table->isBuilding(); });
}

class DiffViewerScreenshots : public StoreTest {
protected:
    // `arrange` runs once per appearance, each time on a fresh store and view and before the view
    // is shown, so it must not depend on anything left from an earlier run. The store is declared
    // before the view and is therefore destroyed after it.
    void render(const std::function<void(WorkspaceStore&, DiffView&)>& arrange, const QString& name) {
        inEachAppearance([&](const QString& suffix) {
            WorkspaceStore store;
            DiffView view(store, std::nullopt, DiffSource::workingCopy);
            view.resize(1000, 560);
            arrange(store, view);
            view.show();
            // A timeout records a failure but does not stop the test, so the picture is still
            // saved and shows the state it got stuck in.
            EXPECT_TRUE(waitFor([&] { return previewsSettled(view); }));
            // The condition never holds, so this waits out the full 150 ms after the previews
            // report they are done. The result is always false and is ignored for that reason.
            waitFor([] { return false; }, std::chrono::milliseconds(150));
            ScreenshotSupport::save(view, "diff-" + name + suffix);
        });
    }

    // What a working-copy preview of `path` is read for, in a repository made the shown one for it.
    static DiffPreviewOrigin workingCopyOrigin(WorkspaceStore& store, const QString& path) {
        // Only the first call on a store sets up the repository; later calls reuse it, so origins
        // taken for the same store refer to the same repository.
        if (!store.activeRepositoryID()) {
            const RepositoryItem shown{.name = "shots", .localPath = "/nonexistent-screenshots"};
            store.setRepositories({shown});
            store.setActiveRepositoryID(shown.id);
        }
        // Dereferenced without a check: the store must be able to give an origin for `path` at
        // this point.
        return *store.diffPreviewOrigin(DiffSource::workingCopy, path);
    }

    static void showRich(WorkspaceStore& store, DiffView& view, const FileChange& file, const QString& before,
                         const QString& after, bool isTooLarge = false) {
        // The file goes in first, because the picker below is then switched for this file and the
        // wait looks its texts up by path.
        view.setFile(file);
        // Also makes a repository active as a side effect, which has to happen before the picker
        // starts the read.
        const DiffPreviewOrigin origin = workingCopyOrigin(store, file.path);
        // Showing the preview reads the file's texts, which the screenshot's folder does not have; the texts to
        // show are set once that read has landed, so it cannot replace them.
        view.findChild<SegmentedControl*>("diffRichModePicker")->setCurrentIndex(1);
        EXPECT_TRUE(waitFor([&] { return store.shownRichDiffTexts(DiffSource::workingCopy, file.path).has_value(); }));
        // The texts carry the origin taken above, tying them to the same repository and path as
        // the preview on screen.
        store.setRichDiffTexts({{DiffSource::workingCopy, RichDiffTexts{.origin = origin, .before = before, .after = after,
                                                                        .isTooLarge = isTooLarge}}});
    }
};

}  // namespace

TEST_F(DiffViewerScreenshots, Unified) {
    render([](WorkspaceStore&, DiffView& view) { view.setFile(swiftFile()); }, "unified");
}

TEST_F(DiffViewerScreenshots, SideBySide) {
    render([](WorkspaceStore& store, DiffView& view) {
        // The layout is a setting of the store, not of the view, so it is set there before the
        // file is shown.
        store.setDiffLayoutMode(DiffLayoutMode::sideBySide);
        view.setFile(swiftFile());
    }, "side-by-side");
}

TEST_F(DiffViewerScreenshots, LinesHoldingCharactersThatBreakOrHideARow) {
    using K = DiffLine::Kind;
    DiffHunk hunk{.header = "@@ -7,3 +7,3 @@", .contextSymbol = QStringLiteral("section\u2028heading")};
    // Each special character sits inside a single DiffLine. Four lines go in, so a picture with
    // more or fewer rows means a character was taken for a line break.
    hunk.lines = {line(K::context, 7, 7, "form\ffeed"), line(K::deletion, 8, {}, "vertical\vtab"),
                  line(K::addition, {}, 8, "vertical\vtab\rlone CR"),
                  line(K::context, 9, 9, QStringLiteral("line\u2028separator\u2029paragraph"))};
    render([&](WorkspaceStore&, DiffView& view) {
        view.setFile(FileChange{.path = "notes.txt", .additions = 1, .deletions = 1, .hunks = {hunk}});
    }, "odd-characters");
}

TEST_F(DiffViewerScreenshots, Image) {
    render([](WorkspaceStore& store, DiffView& view) {
        // The two sides differ in size, 160 by 120 against 200 by 150, so the picture also shows
        // how unequal images are laid out.
        store.setImageDiffs({{DiffSource::workingCopy,
                              ImageDiffSides{.origin = workingCopyOrigin(store, "Assets/badge.png"),
                                             .before = png(QColor(230, 80, 60), QSize(160, 120)),
                                             .after = png(QColor(40, 170, 120), QSize(200, 150))}}});
        view.setFile(FileChange{.path = "Assets/badge.png", .isBinaryImage = true});
    }, "image");
}

TEST_F(DiffViewerScreenshots, Drawing) {
    // `fill` and `text` are inserted unescaped, so they must be valid inside SVG as they are. The
    // viewBox of 24 by 16 on a 240 by 160 drawing scales by 10: the rectangle 22 units wide comes
    // out 220 wide.
    const auto badge = [](const char* fill, const char* text) {
        return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="160" viewBox="0 0 24 16">)"
                          R"(<rect x="1" y="1" width="22" height="14" rx="3" fill=")") + fill +
               R"("/><circle cx="6" cy="8" r="3" fill="#fff"/><text x="11" y="10" font-size="5" fill="#fff">)" + text +
               "</text></svg>";
    };
    render([&](WorkspaceStore& store, DiffView& view) {
        store.setImageDiffs({{DiffSource::workingCopy,
                              ImageDiffSides{.origin = workingCopyOrigin(store, "Assets/badge.svg"),
                                             .before = badge("#d9503c", "v1"), .after = badge("#28aa78", "v2")}}});
        // Unlike the PNG cases, isBinaryImage is not set here, since an SVG is text.
        view.setFile(FileChange{.path = "Assets/badge.svg"});
    }, "drawing");
}

TEST_F(DiffViewerScreenshots, ImageTooLarge) {
    render([](WorkspaceStore& store, DiffView& view) {
        // Only the new side is oversized: 5790 by 5790 is 33,524,100 pixels, about 134 MB at four
        // bytes each. The old side is an ordinary image, so the picture shows both cases next to
        // each other.
        store.setImageDiffs({{DiffSource::workingCopy,
                              ImageDiffSides{.origin = workingCopyOrigin(store, "Assets/poster.png"),
                                             .before = png(QColor(230, 80, 60), QSize(160, 120)),
                                             .after = HostilePreviewInputs::pngOfSize(QSize(5790, 5790))}}});
        view.setFile(FileChange{.path = "Assets/poster.png", .isBinaryImage = true});
    }, "image-too-large");
}

TEST_F(DiffViewerScreenshots, JSONTooLarge) {
    render([](WorkspaceStore& store, DiffView& view) {
        // isTooLarge keeps its default of false, so the preview has to find out from the text
        // itself that it is too much. The single blank hunk makes the hunk list non-empty without
        // adding lines.
        showRich(store, view, FileChange{.path = "config/app.json", .hunks = {DiffHunk{}}}, R"({"name": "kelvo"})",
                 HostilePreviewInputs::deepJSON(40, 30000));
    }, "json-too-large");
}

TEST_F(DiffViewerScreenshots, DocumentTooLarge) {
    render([](WorkspaceStore& store, DiffView& view) {
        // The reverse of the JSON case: both texts are empty and the flag alone says that the
        // document is too large.
        showRich(store, view, FileChange{.path = "README.md", .hunks = {DiffHunk{}}}, {}, {}, /*isTooLarge*/ true);
    }, "document-too-large");
}

TEST_F(DiffViewerScreenshots, Markdown) {
    render([](WorkspaceStore& store, DiffView& view) {
        // The heading and the "History" item are the same on both sides, while the paragraph and
        // the second item change and the quote, link, image and code block are new. That puts
        // unchanged, edited and added blocks in one picture.
        showRich(store, view, FileChange{.path = "README.md", .hunks = {DiffHunk{}}},
                 "# KelvoGit\n\nA **fast** Git client.\n\n- History\n- Staging\n",
                 "# KelvoGit\n\nA **fast**, *friendly* Git client with `rich previews`.\n\n> Built for people who live in it.\n\n"
                 "- History\n- Line staging\n- [Docs](https://example.org)\n\n![The history view](docs/history.png)\n\n```swift\nlet answer = 42 // yes\n```\n");
    }, "markdown");
}

TEST_F(DiffViewerScreenshots, JSON) {
    render([](WorkspaceStore& store, DiffView& view) {
        // Covers each kind of change: `name` and `features.ai` stay, `version` and `features.lfs`
        // change, `features.bisect` is added and `retries` is removed.
        showRich(store, view, FileChange{.path = "config/app.json", .hunks = {DiffHunk{}}},
                 R"({"name": "kelvo", "version": "1.2.0", "features": {"lfs": false, "ai": true}, "retries": 3})",
                 R"({"name": "kelvo", "version": "1.3.0", "features": {"lfs": true, "ai": true, "bisect": true}})");
    }, "json");
}

TEST_F(DiffViewerScreenshots, CSV) {
    render([](WorkspaceStore& store, DiffView& view) {
        // Lin's new role is quoted because it holds a comma; it must stay one cell, or Oslo would
        // slip into a fourth column. Kai's row is added, and the rows of Ada and Sam are
        // unchanged.
        showRich(store, view, FileChange{.path = "data/people.csv", .hunks = {DiffHunk{}}},
                 "name,role,city\nAda,Engineer,London\nLin,Designer,Oslo\nSam,Writer,Lyon\n",
                 "name,role,city\nAda,Engineer,London\nLin,\"Lead, Design\",Oslo\nSam,Writer,Lyon\nKai,Tester,Rome\n");
    }, "csv");
}

// Does not go through render(), which waits for things to settle; here the unfinished state is the
// subject. A real repository with a committed and an edited version gives the store something to
// read.
TEST_F(DiffViewerScreenshots, Loading) {
    TempRepo repo;
    repo.commitFile("Sources/App.swift", "let answer = 41\n", "Start");
    repo.writeFile("Sources/App.swift", "let answer = 42\n");
    const FileChange file{.path = "Sources/App.swift", .additions = 1, .deletions = 1};
    inEachAppearance([&](const QString& suffix) {
        WorkspaceStore store;
        RepositoryItem item = itemFor(repo, QStringLiteral("repo"));
        item.workingCopyFiles = {file};
        store.setRepositories({item});
        store.setActiveRepositoryID(item.id);
        // The load below takes its file from the selection, so the file must be listed in the
        // active repository and selected first.
        store.setSelectedFileID(file.id);
        DiffView view(store, file, DiffSource::workingCopy);
        view.resize(1000, 560);
        store.loadDiffForSelectedWorkingCopyFile();
        view.show();
        ScreenshotSupport::save(view, "diff-loading" + suffix);  // before the read ends
        // Waits for the read to finish while the store and view still exist, before this
        // appearance's objects are destroyed.
        EXPECT_TRUE(waitFor([&] { return !store.isLoadingDiff(file.id); }));
    });
}

// The buttons over a diff as the application paints them (its palettes are made readable): a staged hunk's
// "Unstage Hunk", an unstaged hunk's "Discard" and "Stage Hunk", and the conflict banner's "3-Way Resolver…".
TEST_F(DiffViewerScreenshots, StagingAndConflictButtons) {
    using K = DiffLine::Kind;
    DiffHunk staged{.header = "@@ -1,2 +1,2 @@", .isStaged = true};
    // Both changed lines are marked staged as well as the hunk itself, so this hunk is wholly
    // staged, unlike the first one in swiftFile().
    staged.lines = {line(K::context, 1, 1, "int main(void) {"), line(K::deletion, 2, {}, "    return 0;", true),
                    line(K::addition, {}, 2, "    return 1;", true)};
    DiffHunk unstaged{.header = "@@ -8,2 +8,2 @@"};
    unstaged.lines = {line(K::deletion, 8, {}, "static int retries = 3;"), line(K::addition, {}, 8, "static int retries = 5;"),
                      line(K::context, 9, 9, "")};
    inEachAppearance([&](const QString& suffix) {
        WorkspaceStore store;
        // The store is shared by both files within an appearance, while each file gets its own
        // view. std::pair deduces `const char*` for the names, which lets literals of different
        // lengths stand in one list.
        for (const auto& [name, file] :
             {std::pair{"staging-buttons", FileChange{.path = "src/main.c", .hunks = {staged, unstaged}}},
              std::pair{"conflict-banner",
                        FileChange{.path = "src/main.c", .status = FileStatus::conflicted, .hunks = {unstaged}}}}) {
            // The file is given to the constructor here rather than through setFile(), so the view
            // is built with its hunks or conflict status already known.
            DiffView view(store, file, DiffSource::workingCopy);
            view.resize(1000, 360);
            view.show();
            EXPECT_TRUE(waitFor([&] { return previewsSettled(view); }));
            waitFor([] { return false; }, std::chrono::milliseconds(150));
            ScreenshotSupport::save(view, QStringLiteral("diff-") + name + suffix);
        }
    });
}
