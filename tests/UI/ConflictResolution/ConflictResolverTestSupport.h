#pragma once

// A store with a real repository stopped on a merge conflict, and the resolver sheet open on one of its
// files, offscreen, for the resolver's tests.

#include "Core/State/StoreActionTestSupport.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/ConflictResolverSheet.h"
#include "UI/ConflictResolution/PaintedRowsCanvas.h"
#include "support/WaitFor.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class ConflictResolverTest : public StoreActionTest {
protected:
    void TearDown() override {
        sheet.reset();
        StoreActionTest::TearDown();
    }

    // Commits `base` on main, `ours` on main and `theirs` on "other" for `file` and merges "other".
    void mergeConflict(const QString& file, const QByteArray& base, const QByteArray& ours, const QByteArray& theirs) {
        repo.commitFile(file, base, "base");
        repo.createBranch("other");
        repo.commitFile(file, ours, "ours");
        repo.checkout("other");
        repo.commitFile(file, theirs, "theirs");
        repo.checkout("main");
        ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
        refreshAndWait(*store);
    }

    // Closes the sheet, if open, and undoes `mergeConflict`, for a table whose next case makes its own.
    void undoMergeConflict() {
        if (!sheet) return;
        sheet.reset();
        repo.git({"merge", "--abort"});
        repo.git({"branch", "-D", "other"});
    }

    // Opens the resolver on `file` as the main window would and waits for its document.
    ConflictResolverSheet& openSheet(const QString& file, QSize size = {1280, 800}) {
        store->openConflictResolver(file);
        sheet = std::make_unique<ConflictResolverSheet>(*store, file);
        sheet->resize(size);
        sheet->show();
        EXPECT_TRUE(waitFor([&] { return sheet->session().isLoaded(); }));
        QTest::qWait(20);
        return *sheet;
    }

    template <typename Widget = QWidget>
    Widget* find(const QString& objectName) const {
        return sheet->findChild<Widget*>(objectName);
    }

    // The position of the file's first conflict block among the session's segments; -1 when there is none.
    int firstConflictSegment() const {
        const auto& segments = sheet->session().segments();
        for (int index = 0; index < segments.size(); ++index)
            if (std::holds_alternative<ConflictBlock>(segments[index].content)) return index;
        return -1;
    }

    // Turns the first block into a custom resolution and returns its editor on the canvas `canvasName`.
    QPlainTextEdit* openCustomEditor(const char* canvasName) {
        sheet->session().chooseForBlock(ConflictResolutionChoice::custom, firstConflictSegment());
        QTest::qWait(20);
        auto* canvas = find<PaintedRowsCanvas>(QString::fromLatin1(canvasName));
        return canvas ? canvas->findChild<QPlainTextEdit*>("customResolutionEditor") : nullptr;
    }

    // Saves and stages the resolution with the footer's button, and waits until the file is closed.
    void saveResolution() {
        auto* button = find<QPushButton>("saveResolvedButton");
        ASSERT_TRUE(button && button->isEnabled());
        button->click();
        ASSERT_TRUE(waitFor([&] { return !store->conflictResolverFilePath().has_value(); }));
    }

    std::unique_ptr<ConflictResolverSheet> sheet;
};
