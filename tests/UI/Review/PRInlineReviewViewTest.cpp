/*
 * Drives the inline review pane through its widgets and checks what it shows and what it hands to
 * its host. Files and comments go in through setters; the canvas turns the selected file's patch
 * into rows, addressed by keys that the tests read from it. Opening the composer on a row, typing
 * and clicking lead to a callback of the fixture, which records the call and returns a finished
 * future. A false answer makes the pane give the text back. Row keys belong to the current patch
 * and have to be read again after a new one is set.
 */
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/EditorRoundTrip.h"
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewCommentComposer.h"
#include "UI/Support/EditableTextEditor.h"
#include "UI/Review/ReviewDiffCanvas.h"
#include "UI/Review/ReviewHeaderBadges.h"
#include "UI/Review/ReviewVerdictPopover.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPromise>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// One changed file: context 5, deletion of old 6, addition of new 6, context 7 (old 7).
const QString inlinePatch = QStringLiteral("@@ -5,3 +5,3 @@\n ctx\n-old\n+new\n end");

// The arguments of one onPostLineComment call. The fields stand in the order of the callback's
// parameters, because the recorder fills them by position.
struct PostCall {
    QString path;
    int line = 0;
    QString side;
    QString body;
    // Empty for a new comment; for a reply it holds the first comment of the thread.
    std::optional<PRReviewComment> replyTarget;
};

// The pane with callbacks that record every call and answer with `postAnswer` / `submitAnswer`.
class PRInlineReviewViewTest : public ::testing::Test {
protected:
    // The callbacks are moved into the pane when it is built, so all of them have to be set before
    // that. The pane is also shown here, since a child's isVisible() stays false while its window
    // is hidden.
    void SetUp() override {
        PRInlineReviewView::Callbacks callbacks;
        callbacks.onRefresh = [this] { ++refreshes; };
        callbacks.onPostLineComment = [this](const QString& path, int line, const QString& side, const QString& body,
                                             const std::optional<PRReviewComment>& target) {
            // Sampled during the call, because afterwards a composer closed before the answer
            // looks the same as one closed after it.
            composerOpenDuringPost = pane->diffCanvas()->composingLineKey().has_value();
            posts.append({path, line, side, body, target});
            // The answer is fixed when the callback runs, so a test sets `postAnswer` before it
            // clicks. The future is already finished, but what the pane does with it may still
            // come on a later turn of the event loop.
            return QtFuture::makeReadyFuture(postAnswer);
        };
        callbacks.onSubmitReview = [this](PRReviewVerdict verdict, const QString& body) {
            submits.append({verdict, body});
            return QtFuture::makeReadyFuture(submitAnswer);
        };
        pane = std::make_unique<PRInlineReviewView>(std::move(callbacks));
        pane->resize(1000, 600);
        pane->show();
    }

    // The object name of the current page tells which state the pane is in: loading, no changed
    // files or split.
    QWidget* currentContent() const { return pane->findChild<QStackedWidget*>()->currentWidget(); }
    ReviewDiffCanvas& canvas() const { return *pane->diffCanvas(); }
    QStringList keys() const { return canvas().lineKeys(); }
    ReviewCommentComposer& composer() const { return *canvas().composer(); }
    CompactButton* postButton() const { return composer().findChild<CompactButton*>("reviewComposerPostButton"); }
    // Replaces the whole text, so a second call does not add to the first.
    void typeDraft(const QString& text) const {
        auto* editor = composer().findChild<QPlainTextEdit*>("reviewComposerEditor");
        editor->setPlainText(text);
    }

    // The counts are given apart from the patch, so a test can tell whether the header uses them:
    // with 3 and 2 on the same patch it has to say "+3 -2".
    static PRChangedFile file(const QString& name, const QString& filePatch = inlinePatch, int additions = 1, int deletions = 1) {
        return PRChangedFile{.filename = name, .status = "modified", .additions = additions, .deletions = deletions,
                             .patch = filePatch};
    }
    // The path is fixed to "src/a.c"; comments on another file or without a line are built by hand
    // in the tests.
    static PRReviewComment comment(const QString& id, int line, const QString& side, const QString& author = "ann") {
        return PRReviewComment{.id = id, .path = "src/a.c", .line = line, .side = side, .authorLogin = author,
                               .body = "comment " + id};
    }

    std::unique_ptr<PRInlineReviewView> pane;
    int refreshes = 0;
    QList<PostCall> posts;
    QList<QPair<PRReviewVerdict, QString>> submits;
    // What the host answers to a post and to a review: true for sent, false for a failure after
    // which the pane has to give the text back.
    bool postAnswer = true;
    bool submitAnswer = true;
    bool composerOpenDuringPost = false;
};

}  // namespace

TEST_F(PRInlineReviewViewTest, ShowsTheLoadingEmptyAndSplitStatesWithTheirHeader) {
    // Without files, loading has a page of its own; once files are there, the split view stays and
    // the disabled refresh button is the sign of loading that is checked.
    pane->setLoading(true);
    EXPECT_EQ(currentContent()->objectName(), "reviewLoading");
    auto* refresh = pane->findChild<CompactButton*>("reviewRefreshButton");
    EXPECT_FALSE(refresh->isEnabled());
    pane->setLoading(false);
    EXPECT_EQ(currentContent()->objectName(), "reviewNoChangedFiles");
    EXPECT_EQ(pane->findChild<QLabel*>("reviewFileCount")->text(), "0 files changed");
    EXPECT_EQ(pane->findChild<ReviewTotalsBadge*>()->text(), "+0 -0");
    EXPECT_FALSE(pane->findChild<ReviewCommentCountBadge*>()->isVisible());

    pane->setFiles({file("src/a.c", inlinePatch, 3, 2)});
    pane->setLoading(true);
    EXPECT_EQ(currentContent()->objectName(), "reviewSplit") << "loading with files keeps the split view";
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(pane->findChild<QLabel*>("reviewFileCount")->text(), "1 file changed");
    EXPECT_EQ(pane->findChild<ReviewTotalsBadge*>()->text(), "+3 -2");
    // Every comment counts in the header, also one without a line or on an unlisted file.
    pane->setComments({comment("1", 5, "RIGHT"), PRReviewComment{.id = "2", .path = "elsewhere"}});
    EXPECT_TRUE(pane->findChild<ReviewCommentCountBadge*>()->isVisible());
    EXPECT_EQ(pane->findChild<ReviewCommentCountBadge*>()->count(), 2);
    pane->setLoading(false);
    // Clicked after loading has ended, since a disabled button would swallow the click and leave
    // the count at 0.
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(PRInlineReviewViewTest, KeepsOrMovesTheSelectionAndShowsFilesWithoutHunksAsNoTextPatch) {
    // Three kinds of patch: one with a hunk, an empty one, and one with text but no "@@" line. The
    // last two both count as having nothing to draw.
    pane->setFiles({file("src/a.c"), file("bin.png", ""), file("mode.sh", "old mode 100644\nnew mode 100755")});
    EXPECT_EQ(pane->selectedFilePath(), "src/a.c");
    pane->selectFile("bin.png");
    // The split page stays current, so the notice checked next is shown inside it and the pane
    // does not switch to another page.
    EXPECT_EQ(pane->findChild<QStackedWidget*>()->currentWidget()->objectName(), "reviewSplit");
    EXPECT_TRUE(pane->findChild<ContentUnavailableView*>("reviewNoTextPatch")->isVisible());
    pane->selectFile("mode.sh");
    EXPECT_TRUE(pane->findChild<ContentUnavailableView*>("reviewNoTextPatch")->isVisible());

    pane->setFiles({file("src/a.c"), file("bin.png", ""), file("mode.sh", "old mode 100644\nnew mode 100755")});
    EXPECT_EQ(pane->selectedFilePath(), "mode.sh") << "a refresh with the same files keeps the selection";
    // "mode.sh" was selected and is gone. The choice falls on the new first file, "src/b.c", and
    // not on "src/a.c", which was listed before as well.
    pane->setFiles({file("src/b.c"), file("src/a.c")});
    EXPECT_EQ(pane->selectedFilePath(), "src/b.c") << "a file gone from the list gives way to the first";
    EXPECT_TRUE(canvas().isVisible());
    pane->setFiles({});
    // With no files there is no selected path at all, rather than an empty one.
    EXPECT_FALSE(pane->selectedFilePath().has_value());
    EXPECT_EQ(currentContent()->objectName(), "reviewNoChangedFiles");
}

TEST_F(PRInlineReviewViewTest, ThreadsStandUnderTheRowOfTheirSideAndLine) {
    pane->setFiles({file("src/a.c")});
    // Line 6 on the left is the deletion; line 6 on the right the addition; line 7 on the left matches no
    // row (the context row of old 7 is anchored on its new number, 7 on the right).
    pane->setComments({comment("1", 6, "LEFT"), comment("2", 6, "RIGHT"), comment("3", 6, "RIGHT"),
                       comment("4", 7, "LEFT"), PRReviewComment{.id = "5", .path = "src/a.c", .side = "RIGHT"}});
    // The rows in order are context (RIGHT 5), deletion (LEFT 6), addition (RIGHT 6) and context
    // (RIGHT 7). The fifth comment has no line and so adds to no row's thread.
    const QStringList rows = keys();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(canvas().threadRect(rows[0]).isEmpty());
    EXPECT_FALSE(canvas().threadRect(rows[1]).isEmpty()) << "the deletion's thread";
    EXPECT_FALSE(canvas().threadRect(rows[2]).isEmpty()) << "the addition's thread";
    EXPECT_TRUE(canvas().threadRect(rows[3]).isEmpty()) << "LEFT 7 is not under the context row of new 7";
    EXPECT_GT(canvas().threadRect(rows[2]).height(), canvas().threadRect(rows[1]).height()) << "two comments";
    // The deletion's thread pushes the addition's row down instead of covering it.
    EXPECT_GE(canvas().lineRowRect(rows[2]).top(), canvas().threadRect(rows[1]).bottom());
}

TEST_F(PRInlineReviewViewTest, TheComposerOpensMovesAndClosesOnOneRowAtATime) {
    pane->setFiles({file("src/a.c")});
    const QStringList rows = keys();
    // toggleComposer() does three things depending on the open row: it opens when there is none,
    // moves when the key is another row's, and closes when it is the same row's.
    canvas().toggleComposer(rows[0]);
    EXPECT_EQ(canvas().composingLineKey(), rows[0]);
    EXPECT_TRUE(composer().isVisible());
    EXPECT_EQ(composer().findChild<QLabel*>("reviewComposerTitle")->text(), "New review comment on line 5");
    typeDraft("draft");
    canvas().toggleComposer(rows[1]);
    EXPECT_EQ(canvas().composingLineKey(), rows[1]) << "moved to the other row";
    EXPECT_EQ(canvas().inlineCommentDraft(), "") << "with an empty draft";
    canvas().toggleComposer(rows[1]);
    EXPECT_FALSE(canvas().composingLineKey().has_value());
    EXPECT_FALSE(composer().isVisible());

    // New comments keep the rows, and so the open composer; a new patch does not.
    canvas().toggleComposer(rows[2]);
    pane->setComments({comment("1", 6, "RIGHT")});
    EXPECT_EQ(canvas().composingLineKey(), rows[2]);
    // One more added line makes this a different patch. The rows are built anew, and the row the
    // composer stood on is no longer there.
    pane->setFiles({file("src/a.c", inlinePatch + "\n+more")});
    EXPECT_FALSE(canvas().composingLineKey().has_value());
}

TEST_F(PRInlineReviewViewTest, PostCommentSendsTheUntrimmedDraftAfterClosingAndGivesAFailedTextBack) {
    pane->setFiles({file("src/a.c")});
    const QStringList rows = keys();
    canvas().toggleComposer(rows[1]);
    typeDraft(" \n  ");
    EXPECT_FALSE(postButton()->isEnabled()) << "only white space";
    typeDraft("  looks wrong ");
    EXPECT_TRUE(postButton()->isEnabled());
    // The draft has visible text at this point, so the submitting flag alone must disable the
    // button.
    pane->setSubmitting(true);
    EXPECT_FALSE(postButton()->isEnabled()) << "another post is running";
    pane->setSubmitting(false);
    QTest::mouseClick(postButton(), Qt::LeftButton);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_FALSE(composerOpenDuringPost) << "closed before the host answers";
    EXPECT_EQ(posts[0].path, "src/a.c");
    EXPECT_EQ(posts[0].line, 6);
    EXPECT_EQ(posts[0].side, "LEFT");
    // White space decides whether posting is allowed but is not cut from what is sent.
    EXPECT_EQ(posts[0].body, "  looks wrong ");
    EXPECT_FALSE(posts[0].replyTarget.has_value());
    // Gives a late reaction to the answer the chance to run; after a success the composer has to
    // stay closed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(canvas().composingLineKey().has_value());

    // The host could not send it: the text comes back on the same row.
    postAnswer = false;
    canvas().toggleComposer(keys()[2]);
    typeDraft("keep me");
    // This click closes the composer too, and the failure then opens it again. The reopening may
    // take a turn of the event loop, so the test waits for it before it reads row and draft.
    QTest::mouseClick(postButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return canvas().composingLineKey().has_value(); }));
    EXPECT_EQ(canvas().composingLineKey(), keys()[2]);
    EXPECT_EQ(canvas().inlineCommentDraft(), "keep me");
}

TEST_F(PRInlineReviewViewTest, ACommentIsPostedWithEveryCharacterAsTyped) {
    pane->setFiles({file("src/a.c")});
    canvas().toggleComposer(keys()[1]);
    auto* editor = composer().findChild<EditableTextEditor*>("reviewComposerEditor");
    ASSERT_NE(editor, nullptr);
    const QString text = UnicodeSample::oneLineOfTroublemakers();
    composer().setDraft(text);
    // The check enters the sample into the editor once more behind the draft set above, which is
    // why the posted body is the text twice.
    EditorRoundTrip::expectKeepsEveryCharacter(*editor, text, [&] { return composer().draft(); });
    QTest::mouseClick(postButton(), Qt::LeftButton);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].body, text + text);
}

TEST_F(PRInlineReviewViewTest, ReplyAddressesTheThreadsFirstComment) {
    pane->setFiles({file("src/a.c")});
    // Same side and line, so the three form one thread, and "ann" with id "1" is its first author.
    pane->setComments({comment("1", 6, "RIGHT", "ann"), comment("2", 6, "RIGHT", "bob"), comment("3", 6, "RIGHT", "cy")});
    const QString row = keys()[2];
    // The button is known by its rectangle in the viewport, not as a child widget, so the click
    // goes to that position. An empty rectangle would send it to a meaningless point, hence the
    // ASSERT.
    const QRect reply = canvas().replyButtonRect(row);
    ASSERT_FALSE(reply.isEmpty());
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, reply.center());
    EXPECT_EQ(canvas().composingLineKey(), row);
    ASSERT_TRUE(canvas().composingReplyTarget().has_value());
    EXPECT_EQ(canvas().composingReplyTarget()->id, "1");
    EXPECT_EQ(composer().findChild<QLabel*>("reviewComposerTitle")->text(), "Reply to @ann");
    typeDraft("agreed");
    QTest::mouseClick(postButton(), Qt::LeftButton);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].replyTarget->id, "1");
    // A reply still carries the line of the row it was opened on, in addition to its target.
    EXPECT_EQ(posts[0].line, 6);
}

TEST_F(PRInlineReviewViewTest, TheCommentButtonShowsOnTheHoveredRowOnly) {
    pane->setFiles({file("src/a.c")});
    const QString row = keys()[0];
    const QRect rect = canvas().lineRowRect(row);
    // Moves over the code part of the row. The hover is waited for, as the move may be handled
    // later than this call.
    QTest::mouseMove(canvas().viewport(), QPoint(200, rect.center().y()));
    EXPECT_TRUE(waitFor([&] { return canvas().hoveredLineKey() == row; }));
    // The click lands near the left edge at the row's height, where the comment button of the
    // hovered row stands, and opens the composer there.
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, QPoint(10, rect.center().y()));
    EXPECT_EQ(canvas().composingLineKey(), row);
}

TEST_F(PRInlineReviewViewTest, AVerdictClosesThePopoverWithAnEmptyBodyAndAFailedOneKeepsItsText) {
    pane->setFiles({file("src/a.c")});
    ReviewVerdictPopover& popover = *pane->verdictPopover();
    QTest::mouseClick(pane->findChild<CompactButton*>("reviewFinishButton"), Qt::LeftButton);
    EXPECT_TRUE(popover.isVisible());
    pane->setSubmitting(true);
    for (const PRReviewVerdict verdict : allPRReviewVerdictCases()) EXPECT_FALSE(popover.verdictButton(verdict)->isEnabled());
    pane->setSubmitting(false);
    // The submitting flag had to be cleared first, as a disabled button would ignore this click.
    QTest::mouseClick(popover.verdictButton(PRReviewVerdict::approve), Qt::LeftButton);
    ASSERT_EQ(submits.size(), 1);
    EXPECT_EQ(submits[0].first, PRReviewVerdict::approve);
    EXPECT_EQ(submits[0].second, "") << "an empty body is submitted too";
    EXPECT_FALSE(popover.isVisible());

    submitAnswer = false;
    // The first verdict closed the popover and nothing reopens it; the draft is set and the button
    // clicked on the same object.
    popover.setReviewBodyDraft("  needs work ");
    QTest::mouseClick(popover.verdictButton(PRReviewVerdict::requestChanges), Qt::LeftButton);
    ASSERT_EQ(submits.size(), 2);
    EXPECT_EQ(submits[1].second, "  needs work ");
    EXPECT_TRUE(waitFor([&] { return popover.reviewBodyDraft() == "  needs work "; })) << "given back after a failure";
}

TEST_F(PRInlineReviewViewTest, DraggingAcrossCodeSelectsItForCopyInEitherDirection) {
    // The deleted line starts with a tab, which takes four cells on screen but is one character of text.
    pane->setFiles({file("src/a.c", QStringLiteral("@@ -1,3 +1,3 @@\n ctx\n-\told\n+new\n end"))});
    const QStringList rows = keys();
    ASSERT_EQ(rows.size(), 4);
    // Has to be the font and size the canvas draws code with; with another width the columns below
    // would point at the wrong characters.
    const qreal cell = QFontMetricsF(DesignFonts::monospaced(12)).horizontalAdvance(u' ');
    // Gives a point a fifth of the way into a cell, so that a press or release there falls on the
    // boundary before that column. at(0, 1) is before the "t" of "ctx", and at(2, 2) is after the
    // "ne" of "new".
    const auto at = [&](int row, int column) {
        return QPoint(int(ReviewDiffCanvas::codeLeft + (column + 0.2) * cell), canvas().lineRowRect(rows[row]).center().y());
    };
    QWidget* viewport = canvas().viewport();
    // The same two ends, dragged down and then up; both have to give the same text. Each press
    // starts a new selection, so the second drag does not extend the first.
    const struct {
        QPoint from, to;
    } drags[] = {{at(0, 1), at(2, 2)}, {at(2, 2), at(0, 1)}};
    for (const auto& drag : drags) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, drag.from);
        QTest::mouseMove(viewport, drag.to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, drag.to);
        EXPECT_EQ(canvas().selectedText(), "tx\n\told\nne");
    }
    // The copied text has the real tab, not four spaces, and no "-" or "+" markers.
    QTest::keySequence(&canvas(), QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "tx\n\told\nne");

    // A tab's cells all select the tab; a click without a drag selects nothing.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(1, 2));
    QTest::mouseMove(viewport, at(1, 5));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(1, 5));
    EXPECT_EQ(canvas().selectedText(), "\to");
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(3, 1));
    EXPECT_EQ(canvas().selectedText(), "");

    // Selects from the first row to the end of the last, so there is something to lose. The next
    // patch has two rows, and a selection kept from four would point at rows that no longer exist.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(0, 0));
    QTest::mouseMove(viewport, at(3, 3));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(3, 3));
    pane->setFiles({file("src/a.c", QStringLiteral("@@ -1 +1 @@\n-a\n+b"))});
    EXPECT_EQ(canvas().selectedText(), "") << "a new patch leaves nothing selected";
}
