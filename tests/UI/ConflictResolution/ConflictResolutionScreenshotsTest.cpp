// Renders the conflict resolver in each of its modes and the interactive-rebase planner, light and dark.
// Each test checks that the sheet renders; with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) it also
// saves the images there, to be looked at.

#include "ConflictResolverTestSupport.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/ConflictResolution/InteractiveRebaseSheet.h"
#include "UI/ScreenshotSupport.h"
#include "support/ConflictingBranches.h"

namespace {


// Adds one rendering helper to the shared resolver fixture, whose repo, store and sheet the tests
// below work on.
class ConflictResolutionScreenshots : public ConflictResolverTest {
protected:
    // Saves one image per appearance, the suffix keeping the file names apart. The 60 ms wait runs
    // the event loop first, so a mode or palette just set is laid out and painted before the
    // picture is taken.
    void renderBoth(QWidget& widget, const QString& name) {
        inEachAppearance([&](const QString& suffix) {
            QTest::qWait(60);
            ScreenshotSupport::save(widget, name + suffix);
        });
    }
};

}  // namespace

TEST_F(ConflictResolutionScreenshots, ResolverModes) {
    QByteArray base = "#include <stdio.h>\n\nint main(void) {\n";
    for (int line = 0; line < 14; ++line) base += "    puts(\"line " + QByteArray::number(line) + "\");\n";
    base += "    return 0;\n}\n";
    QByteArray ours = base;
    ours.replace("puts(\"line 1\")", "printf(\"%s\\n\", \"first\")");
    ours.replace("puts(\"line 12\")", "puts(\"ours twelve\")");
    QByteArray theirs = base;
    theirs.replace("puts(\"line 1\")", "fputs(\"line one\", stdout)");
    theirs.replace("puts(\"line 12\")", "puts(\"theirs twelve\")");
    mergeConflict("src/main.c", base, ours, theirs);
    openSheet("src/main.c");
    sheet->session().setBlockChoice(ConflictResolutionChoice::ours, 3);
    renderBoth(*sheet, "resolver-visual-3way");
    sheet->session().setMode(ConflictResolverSession::Mode::hunkCards);
    renderBoth(*sheet, "resolver-hunk-cards");
    sheet->session().setMode(ConflictResolverSession::Mode::fullEditor);
    renderBoth(*sheet, "resolver-4-pane-editor");
}

// The resolver as it opens on a 1366 × 768 laptop screen, the room a panel leaves: every mode.
TEST_F(ConflictResolutionScreenshots, ResolverModesOnALaptopScreen) {
    QByteArray base, ours, theirs;
    for (int line = 0; line < 40; ++line) base += "line " + QByteArray::number(line) + "\n";
    ours = QByteArray(base).replace("line 6\n", "ours six\n").replace("line 30\n", "ours thirty\n");
    theirs = QByteArray(base).replace("line 6\n", "theirs six\n").replace("line 30\n", "theirs thirty\n");
    mergeConflict("notes.txt", base, ours, theirs);
    openSheet("notes.txt", {1366, 728});
    for (const auto& [mode, name] : {std::pair{ConflictResolverSession::Mode::visual3Way, "resolver-laptop-visual-3way"},
                                     std::pair{ConflictResolverSession::Mode::hunkCards, "resolver-laptop-hunk-cards"},
                                     std::pair{ConflictResolverSession::Mode::fullEditor, "resolver-laptop-4-pane-editor"}}) {
        sheet->session().setMode(mode);
        renderBoth(*sheet, name);
    }
}

TEST_F(ConflictResolutionScreenshots, StagePreviewsOfLinesHoldingOddCharacters) {
    const QByteArray base = "head\nform\ffeed\nvertical\vtab\nmiddle\nend\n";
    // Ours ends its lines in CR LF and so differs from the LF base in all of them, with a lone CR
    // and U+2028 inside two lines; theirs brings U+2029 and has no final line feed.
    const QByteArray ours = "head\r\nform\ffeed\r\nvertical\vtab\r\nours\rlone CR\r\nline\xe2\x80\xa8separator\r\nend\r\n";
    const QByteArray theirs = "head\nform\ffeed\nvertical\vtab\ntheirs\xe2\x80\xa9paragraph\nend";
    mergeConflict("notes.txt", base, ours, theirs);
    openSheet("notes.txt", {1100, 640});
    sheet->session().setMode(ConflictResolverSession::Mode::fullEditor);
    renderBoth(*sheet, "resolver-4-pane-odd-lines");
    // The editors hold ours' lines: CR LF rows, each kept character marked where it stands.
    find<QPushButton>("loadOursButton")->click();
    renderBoth(*sheet, "resolver-4-pane-odd-lines-edited");
    sheet->session().setMode(ConflictResolverSession::Mode::visual3Way);
    const auto& segments = sheet->session().segments();
    // Session positions cover unchanged runs as well as blocks, so the runs are skipped here and
    // each block is put into custom editing.
    for (int index = 0; index < segments.size(); ++index)
        if (std::holds_alternative<ConflictBlock>(segments[index].content))
            sheet->session().chooseForBlock(ConflictResolutionChoice::custom, index);
    renderBoth(*sheet, "resolver-visual-3way-odd-lines-custom");
    sheet->session().setMode(ConflictResolverSession::Mode::hunkCards);
    renderBoth(*sheet, "resolver-hunk-cards-odd-lines-custom");
}

TEST_F(ConflictResolutionScreenshots, ModifyDeleteStageCard) {
    makeModifyDeleteConflict(repo, "notes.txt");
    // The merge has to stop with a nonzero status; a clean one would leave nothing to resolve.
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    refreshAndWait(*store);
    openSheet("notes.txt");
    renderBoth(*sheet, "resolver-modify-delete");
}

TEST_F(ConflictResolutionScreenshots, Planner) {
    Commit base;
    base.sha = repo.commitFile("base.txt", "base\n", "Initial import");
    base.subject = "Initial import";
    // Four commits on top of the base. The first eight letters of each subject name a different
    // file, so every commit adds something of its own.
    for (const char* subject : {"Teach the sidebar to remember its width", "Fix typo", "Add the conflict resolver",
                                "WIP: tests"})
        repo.commitFile(QString::fromLatin1(subject).left(8) + ".txt", "x\n", QString::fromLatin1(subject));
    refreshAndWait(*store);
    store->openInteractiveRebase(base);
    InteractiveRebaseSheet planner(*store, base);
    planner.show();
    // The entries may arrive after the planner is shown; the edits below index up to 3 and need
    // all four.
    ASSERT_TRUE(waitFor([&] { return planner.entries().size() == 4; }));
    // A plan with every kind of row.
    auto entries = store->interactiveRebaseEntries();
    // Row 0 keeps the action it was loaded with, since a fixup needs an earlier commit to meld
    // into.
    entries[1].action = InteractiveRebaseAction::fixup;
    entries[2].action = InteractiveRebaseAction::reword;
    entries[2].customMessage = "Add the three-way conflict resolver";
    entries[3].action = InteractiveRebaseAction::drop;
    // The list edited above is a copy, so the plan changes when it is handed back to the store.
    store->setInteractiveRebaseEntries(entries);
    QTest::qWait(30);
    renderBoth(planner, "planner");
}
