#pragma once

// A store with a real repository stopped on a merge conflict, and the resolver sheet open on one of its
// files, offscreen, for the resolver's tests.

#include "Core/State/StoreActionTestSupport.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/ConflictResolverSheet.h"
#include "support/WaitFor.h"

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

    std::unique_ptr<ConflictResolverSheet> sheet;
};
