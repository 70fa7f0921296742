/*
 * Checks the commit detail pane and its parts against a repository that the fixture writes and
 * opens for each test. Tests of the whole pane find a commit by its subject, select it in the
 * store and read the widgets that follow the selection. Others build a badge or a metadata card
 * alone and hand it a made-up Commit, which lets them reach signers, ref names and text lengths
 * that the written history need not contain. Those that measure or drag show the widget and let
 * events run first, because sizes and shortened texts are settled by layout.
 */
#include "HistoryViewTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/CountBadge.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/RefPillView.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/History/ChangedFilesStrip.h"
#include "UI/History/CommitDetailView.h"
#include "UI/History/CommitMetadataCard.h"
#include "UI/History/DetailSplitView.h"
#include "UI/History/SignatureBadge.h"
#include "UI/DiffViewer/DiffView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>

namespace {

// The history has to be on disk before the repository is opened, and both steps rely on the base
// fixture's SetUp having run.
class CommitDetailViewTest : public HistoryViewTest {
protected:
    void SetUp() override {
        HistoryViewTest::SetUp();
        writeHistory();
        openRepository();
    }

    // Returns a copy of the first commit with this subject. When none matches, the failure is
    // recorded and an empty Commit returned, so the test carries on with a commit that has no
    // subject or parents.
    Commit commitWithSubject(const QString& subject) const {
        for (const Commit& commit : store->filteredCommits()) {
            if (commit.subject == subject) return commit;
        }
        ADD_FAILURE() << "no commit " << subject.toStdString();
        return {};
    }

    // The changed files arrive some time after the selection, so this waits until there are some;
    // a commit that changes no file would run into the timeout. A failed ASSERT here leaves only
    // this helper, not the test that called it.
    void selectAndLoad(const QString& subject) {
        store->selectCommit(commitWithSubject(subject).id);
        ASSERT_TRUE(waitFor([&] { return store->selectedCommit() && !store->selectedCommit()->changedFiles.isEmpty(); }));
    }
};

}  // namespace

TEST_F(CommitDetailViewTest, WithoutASelectedCommitItAsksForOne) {
    store->setActiveRepositoryID(std::nullopt);  // the store otherwise falls back to the newest commit
    CommitDetailView view(*store);
    auto* placeholder = child<ContentUnavailableView>(view, "selectACommit");
    EXPECT_EQ(child<QStackedWidget>(view, "commitDetailPages")->currentWidget(), placeholder);
    EXPECT_EQ(placeholder->title(), "Select a Commit");
    EXPECT_EQ(placeholder->description(), "Pick a commit from the history graph to inspect its metadata and diffs.");
}

TEST_F(CommitDetailViewTest, ShowsTheCommitsMetadataAsPlainText) {
    store->selectCommit(commitWithSubject("Merge feature/graph").id);
    // A copy, so that it still describes the merge after another commit is selected further down.
    const Commit merge = *store->selectedCommit();
    CommitDetailView view(*store);
    view.resize(700, 700);
    view.show();

    EXPECT_EQ(child<QLabel>(view, "commitSubject")->text(), "Merge feature/graph");
    // Plain text keeps a subject that contains markup from being rendered as rich text.
    EXPECT_EQ(child<QLabel>(view, "commitSubject")->textFormat(), Qt::PlainText);
    EXPECT_FALSE(child<QLabel>(view, "commitBody")->isVisible()) << "an empty body shows nothing";
    EXPECT_FALSE(child<SignatureBadge>(view, "signatureBadge")->isVisible()) << "unsigned";
    EXPECT_EQ(child<DesignButton>(view, "copyCommitSHAButton")->text(), merge.sha.left(7));
    EXPECT_EQ(child<QLabel>(view, "commitAuthor")->text(), merge.authorName + " <" + merge.authorEmail + ">");
    // Both parents are indexed directly, so this needs a commit with two of them, as a merge has.
    EXPECT_EQ(child<QLabel>(view, "commitParents")->text(),
              "Parents: " + merge.parentSHAs[0].left(7) + ", " + merge.parentSHAs[1].left(7));

    // The button shows seven characters but copies the full SHA; the toast names the short one.
    QTest::mouseClick(child<DesignButton>(view, "copyCommitSHAButton"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), merge.sha);
    EXPECT_EQ(toasts.last().title, "Copied SHA " + merge.sha.left(7));

    QTest::mouseClick(child<DesignButton>(view, "explainCommitButton"), Qt::LeftButton);
    EXPECT_TRUE(store->isAIExplainSheetPresented());

    // The same view is kept, so this also checks that it follows a change of selection.
    store->selectCommit(commitWithSubject("Start the project").id);
    EXPECT_FALSE(child<QLabel>(view, "commitParents")->isVisible()) << "a root commit has no parents";
    EXPECT_EQ(CommitMetadataCard::parentsText({}), "");
}

TEST_F(CommitDetailViewTest, TheSignatureBadgeNamesTheVerdictAndTheSigner) {
    struct Case {
        CommitSignatureStatus status;
        QString signer;
        QString text;
        QString tooltip;
    };
    for (const Case& c : {Case{CommitSignatureStatus::valid, "", "Verified", "Verified"},
                          Case{CommitSignatureStatus::valid, "Ada", "Verified", "Verified \u2014 Signed by Ada"},
                          Case{CommitSignatureStatus::bad, "", "Bad Signature", "Bad Signature"},
                          Case{CommitSignatureStatus::expiredKey, "Bo", "Expired Key", "Expired Key \u2014 Signed by Bo"}}) {
        SignatureBadge badge;
        badge.setCommit(Commit{.signatureStatus = c.status, .signer = c.signer});
        EXPECT_EQ(badge.text(), c.text);
        EXPECT_EQ(SignatureBadge::tooltip(c.status, c.signer), c.tooltip);
    }
}

TEST_F(CommitDetailViewTest, TheFileStripFollowsTheChosenFileAndFallsBackToTheFirst) {
    const FileChange a{.path = "a.txt"}, b{.path = "b.txt"};
    const Commit commit{.changedFiles = {a, b}};
    // Without a commit, a remembered file id yields nothing. With one, an id found among its files
    // wins, and an unknown or absent id gives the first file; a commit without files has nothing
    // to fall back to.
    EXPECT_EQ(CommitDetailView::selectedFile(std::nullopt, a.id), std::nullopt);
    EXPECT_EQ(CommitDetailView::selectedFile(commit, b.id), b);
    EXPECT_EQ(CommitDetailView::selectedFile(commit, QUuid::createUuid()), a) << "a choice left from another commit";
    EXPECT_EQ(CommitDetailView::selectedFile(commit, std::nullopt), a);
    EXPECT_EQ(CommitDetailView::selectedFile(Commit{}, std::nullopt), std::nullopt);

    // The files are loaded before the view is built, so the strip and the diff can be checked
    // without waiting.
    selectAndLoad("Return from main");
    CommitDetailView view(*store);
    view.resize(700, 700);
    view.show();
    auto* strip = child<ChangedFilesStrip>(view, "changedFilesStrip");
    EXPECT_EQ(child<CountBadge>(*strip, "changedFilesCount")->count(), strip->files().size());
    auto* diff = view.findChild<DiffView*>("DiffView");
    ASSERT_NE(diff, nullptr);
    // value_or makes a missing file fail the comparison instead of reading an empty optional.
    EXPECT_EQ(diff->file().value_or(FileChange{}).path, strip->files().first().path) << "the first file's diff";

    auto* list = child<QListView>(*strip, "changedFilesList");
    // Copied before the click, so the checks after it do not depend on what the strip returns by
    // then.
    const FileChange last = strip->files().last();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(int(strip->files().size()) - 1, 0)).center());
    EXPECT_EQ(store->selectedCommitFileID(), last.id);
    EXPECT_EQ(diff->file().value_or(FileChange{}).path, last.path);
}

TEST_F(CommitDetailViewTest, TheDividerKeepsBothPanesWithinTheirLimits) {
    selectAndLoad("Return from main");
    CommitDetailView view(*store);
    view.resize(700, 900);
    view.show();
    QTest::qWait(50);
    auto* splitter = child<QSplitter>(view, "commitDetailSplitter");
    // A splitter's handle 0 lies before the first pane and is always hidden; handle 1 is the
    // divider between the two.
    QSplitterHandle* handle = splitter->handle(1);
    // Drags the divider as a person does, by `distance` points.
    const auto drag = [&](int distance) {
        const QPoint start = handle->rect().center();
        // sendEvent delivers each event before it returns, so the sizes can be read right after
        // the drag. The move names no button of its own but reports the left one as held, and the
        // release reports none held, as real mouse events do.
        QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &press);
        const QPoint end = start + QPoint(0, distance);
        QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(handle, &release);
    };
    // The first drag pulls the divider far up, towards the upper pane's minimum; the second starts
    // where that one stopped and pulls it down, towards the upper pane's maximum and the diff's
    // minimum. All three limits are checked after both.
    for (const int distance : {-400, 600}) {
        drag(distance);
        const QList<int> sizes = splitter->sizes();
        EXPECT_GE(sizes[0], CommitDetailView::upperMinimumHeight) << distance;
        EXPECT_LE(sizes[0], CommitDetailView::upperMaximumHeight) << distance;
        EXPECT_GE(sizes[1], DetailSplitView::diffMinimumHeight) << distance;
    }
}

TEST_F(CommitDetailViewTest, ABodyCutAtThreeLinesEndsWithAnEllipsis) {
    CommitMetadataCard card(*store);
    card.resize(520, 200);
    card.show();
    auto* body = child<QLabel>(card, "commitBody");
    // Six copies of 49 characters give 294 without a line break, so the breaks counted below can
    // only come from the label's own wrapping.
    const QString paragraph = QStringLiteral("Every word of this paragraph is plain and short, ").repeated(6);
    struct Case {
        const char* what;
        QString body;
        QString shown;  // empty: checked by its shape below
    };
    const QList<Case> cases{
        {"three lines show whole", "One\nTwo\nThree", "One\nTwo\nThree"},
        {"a fourth line is cut", "One\nTwo\nThree\nFour\nFive", "One\nTwo\nThree\u2026"},
        {"a paragraph wrapping past three lines", paragraph, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card.setCommit(Commit{.sha = QString(40, u'a'), .subject = "Subject", .body = c.body});
        // Gives the card time to lay the new text out; the label's text depends on the width it
        // gets.
        QTest::qWait(20);
        const QString shown = body->text();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
            continue;
        }
        // Two breaks mean three lines. Where the paragraph wraps depends on the font, so only the
        // line count, both ends and the width of each line are checked.
        EXPECT_EQ(shown.count(u'\n'), 2) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(u'\u2026')) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("Every word of this paragraph"));
        for (const QString& line : shown.split(u'\n'))
            EXPECT_LE(body->fontMetrics().horizontalAdvance(line), body->contentsRect().width()) << line.toStdString();
    }
}

// Narrowed step by step, the card lets its optional "Parents:" label go (and the other steps of its ladder)
// before any ref pill or the author is shortened with "…".
TEST_F(CommitDetailViewTest, TheParentsLabelGoesBeforeTheRefPillsOrTheAuthorShorten) {
    Commit merge = commitWithSubject("Merge feature/graph");
    // Only this copy is changed, to give the card long names and four pills competing for the
    // width.
    merge.authorName = "Junio C Hamano";
    merge.authorEmail = "gitster@pobox.com";
    merge.refBadges = {CommitRefBadge{.name = "HEAD", .kind = CommitRefBadge::Kind::head},
                       CommitRefBadge{.name = "master", .kind = CommitRefBadge::Kind::localBranch},
                       CommitRefBadge{.name = "origin/master", .kind = CommitRefBadge::Kind::remoteBranch},
                       CommitRefBadge{.name = "v2.45.0", .kind = CommitRefBadge::Kind::tag}};
    // The host has no layout, so the card keeps whatever geometry the loop sets.
    QWidget host;
    auto* card = new CommitMetadataCard(*store, &host);
    card->setCommit(merge);
    host.resize(900, 300);
    host.show();
    const auto* parents = child<QLabel>(*card, "commitParents");
    const auto* author = child<QLabel>(*card, "commitAuthor");
    bool labelWent = false;
    for (int width = 900; width >= card->minimumWidth(); width -= 10) {
        // heightForWidth() is negative for a widget whose height does not depend on its width; 200
        // is used then.
        card->setGeometry(0, 0, width, card->heightForWidth(width) > 0 ? card->heightForWidth(width) : 200);
        // Lets the resize take effect before the label and the widths are read.
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        const bool labelled = parents->text().startsWith("Parents: ");
        if (!labelled) labelWent = true;
        // A label or pill narrower than its size hint cannot show its whole text, which is how
        // shortening is detected.
        bool namesWhole = author->width() >= author->sizeHint().width();
        for (const RefPillView* pill : card->findChildren<RefPillView*>())
            namesWhole = namesWhole && pill->width() >= pill->sizeHint().width();
        // The first width at which a name is cut decides the test: the label must have gone by
        // then. Narrower steps would add nothing, so the loop ends.
        if (!namesWhole) {
            EXPECT_FALSE(labelled) << "a name was shortened while the optional label stayed";
            break;
        }
    }
    // Without this the test would also pass if the card stayed roomy at every width and the order
    // was never put to the test.
    EXPECT_TRUE(labelWent) << "the card never needed to give way";
}

TEST_F(CommitDetailViewTest, AMessageOrNameOfAnyLengthIsLaidOutOnlyAsFarAsTheCardShowsIt) {
    CommitMetadataCard card(*store);
    card.resize(520, 240);
    card.show();
    auto* subject = child<LineLimitedLabel>(card, "commitSubject");
    auto* body = child<LineLimitedLabel>(card, "commitBody");
    const QString longLine = QStringLiteral("generated words ").repeated(40'000);  // 640,000 characters
    QString manyLines;
    // Every line is short, so this case strains the number of lines, where the other strains the
    // length of one.
    for (int line = 0; line < 50'000; ++line) manyLines += QStringLiteral("line %1\n").arg(line);
    struct Case {
        const char* what;
        QString subject;
        QString body;
        QString name;  // the ref pill's and the author's
    };
    for (const Case& c : {Case{"one line of a megabyte", longLine, longLine, longLine},
                          Case{"fifty thousand body lines", "Subject", manyLines, "main"}}) {
        SCOPED_TRACE(c.what);
        card.setCommit(Commit{.sha = QString(40, u'a'), .subject = c.subject, .body = c.body, .authorName = c.name,
                              .refBadges = {CommitRefBadge{.name = c.name, .kind = CommitRefBadge::Kind::localBranch}}});
        QTest::qWait(20);
        for (LineLimitedLabel* label : {subject, body}) {
            // At most two breaks means at most three lines, for the subject as well as the body.
            EXPECT_LE(label->text().count(u'\n'), 2) << label->objectName().toStdString();
            EXPECT_LE(label->text().size(), 1000) << label->objectName().toStdString();
            // The ellipsis must be there exactly when something was cut. The short "Subject" is
            // shown whole, so both sides are false for it.
            EXPECT_EQ(label->text().endsWith(u'\u2026'), label->text() != label->fullText()) << label->objectName().toStdString();
        }
        // What the card asks for is what its shown lines need, not the whole text: no screen is wider.
        EXPECT_LE(card.sizeHint().width(), 2 * int(RowText::widestLine));
        EXPECT_LE(card.sizeHint().height(), 400);
    }
    // A body line past the three shown never widens the label.
    body->setFullText("short\nshort\nshort\n" + QString(2'000, u'w'));
    // The expected width is that of "short" plus the contents margins and the label's own margin
    // on either side; the 2,000 letters of the fourth line add nothing.
    EXPECT_EQ(body->sizeHint().width(), body->fontMetrics().horizontalAdvance("short") + body->contentsMargins().left() +
                                            body->contentsMargins().right() + 2 * body->margin());
}
