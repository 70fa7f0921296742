/*
 * Checks many views with one rule: a label given an extremely long text must show its start
 * quickly and must not stretch the view. Each case names a label, the text its painting must begin
 * with, and a function that puts the long name in place and builds the view. One loop then builds,
 * shows and paints each view and measures the time, the size and the painted text. The cases share
 * one store, and what an earlier case sets stays there, so each builder has to set the values its
 * own label depends on.
 */
#include "SheetTestSupport.h"

#include "Core/Models/LibraryModels.h"
#include "Core/Models/ReviewStackModels.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DiffViewer/RichPreviewHeaderBar.h"
#include "UI/GitHub/PullRequestDetailView.h"
#include "UI/GitLab/MergeRequestDetailView.h"
#include "UI/MainWindow/PlaceholderView.h"
#include "UI/AI/AIExplainSheet.h"
#include "UI/AI/PreCommitAIReviewSheet.h"
#include "UI/Analytics/RepoAnalyticsSheet.h"
#include "UI/CIInspector/CIPipelineInspectorSheet.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Repositories/LibraryHeaderBar.h"
#include "UI/Repositories/LibraryViewState.h"
#include "UI/Review/ReviewCommentComposer.h"
#include "UI/Sheets/SheetStyle.h"
#include "support/PaintedTexts.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A name of 100,000 characters with no break in it, the kind a ref, a login or a folder can carry.
QString longName() { return QStringLiteral("feature/") + QStringLiteral("long-").repeated(20'000); }

// The view is made by a function rather than stored ready, so that building it happens inside the
// measured time and only one case's view exists at a time.
struct Case {
    const char* what;
    const char* label;  // the label's object name
    // Kept short enough to fit before the cut, because it is compared with what is painted and not
    // with the label's full text.
    QString start;      // the start of its text, as it shows
    // Builds the view, with the long text in it, ready to show.
    std::function<std::unique_ptr<QWidget>(WorkspaceStore&, LibraryViewState&)> view;
};

class SheetLabelsLongText : public SheetTest {};

}  // namespace

// Every label that shows a name or message from a repository, a host or git shows the start of one of any
// length at once, within its view, ending in "…" where the rest is left out; the view keeps its size.
TEST_F(SheetLabelsLongText, ShowTheStartOfATextOfAnyLength) {
    // The name has 100,008 characters: 8 for "feature/" and 20,000 times the 5 of "long-". The
    // builders capture it by value, so each holds its own QString.
    const QString name = longName();
    QList<Case> cases{
        {"a sheet's problem", "problem", QStringLiteral("A branch named \u201Cfeature/long-"),
         [name](WorkspaceStore&, LibraryViewState&) {
             auto sheet = std::make_unique<QDialog>();
             // The column is made for a width of 420, far less than the message needs, so the
             // label has to cut the text instead of widening the sheet.
             QVBoxLayout* column = SheetStyle::installColumn(*sheet, 420);
             auto* problem = SheetStyle::problemLabel("problem", sheet.get());
             column->addWidget(problem);
             SheetStyle::setProblem(*problem, QStringLiteral("A branch named \u201C") + name +
                                                   QStringLiteral("\u201D already exists."));
             // The builders return the base type, and the caller deletes the view through it. That
             // works for each kind of view because QWidget has a virtual destructor.
             return std::unique_ptr<QWidget>(std::move(sheet));
         }},
        {"the CI inspector's title", "sheetTitle", QStringLiteral("Run feature/long-"),
         [name](WorkspaceStore& store, LibraryViewState&) {
             // The title is in the store before the sheet is built, so the sheet can show it from
             // the start.
             store.setCiInspectorTitle(QStringLiteral("Run ") + name);
             return std::unique_ptr<QWidget>(std::make_unique<CIPipelineInspectorSheet>(store));
         }},
        {"the analytics sheet's title", "sheetTitle", QStringLiteral("Repository Analytics \u2014 feature/long-"),
         [name](WorkspaceStore& store, LibraryViewState&) {
             // Only the name matters here. The path leads to no repository, so the title cannot
             // depend on anything read from disk.
             const RepositoryItem item{.name = name, .localPath = QStringLiteral("/nonexistent/kelvo")};
             store.setRepositories({item});
             store.setActiveRepositoryID(item.id);
             return std::unique_ptr<QWidget>(std::make_unique<RepoAnalyticsSheet>(store));
         }},
        {"an explanation's failure", "explainFailureText", QStringLiteral("fatal: feature/long-"),
         [name](WorkspaceStore& store, LibraryViewState&) {
             store.setAiExplainFailure(QStringLiteral("fatal: ") + name);
             return std::unique_ptr<QWidget>(std::make_unique<AIExplainSheet>(store));
         }},
        {"a review's failure", "reviewFailureText", QStringLiteral("fatal: feature/long-"),
         [name](WorkspaceStore& store, LibraryViewState&) {
             store.setAiReviewFailure(QStringLiteral("fatal: ") + name);
             return std::unique_ptr<QWidget>(std::make_unique<PreCommitAIReviewSheet>(store));
         }},
        {"a reply's title", "reviewComposerTitle", QStringLiteral("Reply to @feature/long-"),
         [name](WorkspaceStore&, LibraryViewState&) {
             auto composer = std::make_unique<ReviewCommentComposer>();
             composer->setTarget(1, PRReviewComment{.authorLogin = name});
             // The composer gets its size explicitly, unlike the sheets above, so the label has a
             // known width of 600 to fit into.
             composer->resize(600, ReviewCommentComposer::boxHeight());
             return std::unique_ptr<QWidget>(std::move(composer));
         }},
        {"the library's folder title", "libraryHeaderTitle", QStringLiteral("feature/long-"),
         [name](WorkspaceStore& store, LibraryViewState& state) {
             const LogicalFolder folder{.name = name};
             store.setLogicalFolders({folder});
             // The header takes its title from the library filter, so the folder has to be in the
             // store and also be the one the filter selects.
             store.setLibraryFilter(LibraryFilter::folder(folder.id));
             auto header = std::make_unique<LibraryHeaderBar>(store, state);
             header->resize(900, header->sizeHint().height());
             return std::unique_ptr<QWidget>(std::move(header));
         }},
        {"the library's line under its title", "libraryHeaderSubtitle", QStringLiteral("Remote repositories for"),
         [name](WorkspaceStore& store, LibraryViewState& state) {
             // The login stands in the middle of a sentence here, so the expected start is the
             // fixed text before it. The filter is set again because the previous case left it on
             // a folder.
             store.setGithubUser(GitHubUser{.login = name});
             store.setLibraryFilter(LibraryFilter::github());
             auto header = std::make_unique<LibraryHeaderBar>(store, state);
             header->resize(900, header->sizeHint().height());
             return std::unique_ptr<QWidget>(std::move(header));
         }},
        {"an empty state's title", "contentUnavailableTitle", QStringLiteral("feature/long-"),
         [name](WorkspaceStore&, LibraryViewState&) {
             auto view = std::make_unique<ContentUnavailableView>(name, QStringLiteral("doc"), QStringLiteral("None."));
             view->resize(600, 400);
             return std::unique_ptr<QWidget>(std::move(view));
         }},
        {"an empty state's description", "contentUnavailableDescription", QStringLiteral("fatal: feature/long-"),
         [name](WorkspaceStore&, LibraryViewState&) {
             // The long text is now the description and the title is short, the reverse of the
             // case before, as the two are separate labels.
             auto view = std::make_unique<ContentUnavailableView>(QStringLiteral("No Diff"), QStringLiteral("doc"),
                                                                  QStringLiteral("fatal: ") + name);
             view->resize(600, 400);
             return std::unique_ptr<QWidget>(std::move(view));
         }},
        {"a placeholder's input", "placeholderInput", QStringLiteral("feature/long-"),
         [name](WorkspaceStore&, LibraryViewState&) {
             auto view = std::make_unique<PlaceholderView>(QStringLiteral("Blame"), name);
             view->resize(600, 400);
             return std::unique_ptr<QWidget>(std::move(view));
         }},
        {"a preview's title", "richPreviewTitle", QStringLiteral("feature/long-"),
         [name](WorkspaceStore&, LibraryViewState&) {
             // The long name is the second argument, the title. The first only names an icon.
             auto header = std::make_unique<RichPreviewHeaderBar>(QStringLiteral("doc.richtext"), name);
             header->resize(600, header->sizeHint().height());
             return std::unique_ptr<QWidget>(std::move(header));
         }},
    };
    // A pull request's and a merge request's title and branches, each as long.
    const GitHubPullRequest pr{.id = 1, .number = 7, .title = name, .state = QStringLiteral("open"),
                               .head = {.ref = name}, .base = {.ref = name}};
    // One request carries the long name in its title and both branches, so a single view puts
    // three long labels side by side. Each of them must keep within it.
    const GitLabMergeRequest mr{.id = 101, .iid = 1, .title = name, .state = QStringLiteral("opened"),
                                .sourceBranch = name, .targetBranch = name};
    // The request enters the store only after the view has been built, so the constructor cannot
    // have filled the labels. The view has to pick the data up later.
    const auto pullRequestView = [pr](WorkspaceStore& store, LibraryViewState&) {
        auto view = std::make_unique<PullRequestDetailView>(store);
        store.setPullRequests({pr});
        view->resize(900, 700);
        return std::unique_ptr<QWidget>(std::move(view));
    };
    // Follows the same order as the pull request builder: view first, then data, then a fixed size
    // of 900 by 700.
    const auto mergeRequestView = [mr](WorkspaceStore& store, LibraryViewState&) {
        auto view = std::make_unique<MergeRequestDetailView>(store);
        store.setMergeRequests({mr});
        view->resize(900, 700);
        return std::unique_ptr<QWidget>(std::move(view));
    };
    // Three cases share each builder and differ only in the label they look at. The loop calls the
    // builder anew for each, so each label is judged in a view of its own.
    cases.append({{"a pull request's title", "pullRequestTitle", QStringLiteral("feature/long-"), pullRequestView},
                  {"a pull request's head branch", "pullRequestHeadBranch", QStringLiteral("feature/long-"), pullRequestView},
                  {"a pull request's base branch", "pullRequestBaseBranch", QStringLiteral("feature/long-"), pullRequestView},
                  {"a merge request's title", "mergeRequestTitle", QStringLiteral("feature/long-"), mergeRequestView},
                  {"a merge request's source branch", "mergeRequestSourceBranch", QStringLiteral("feature/long-"), mergeRequestView},
                  {"a merge request's target branch", "mergeRequestTargetBranch", QStringLiteral("feature/long-"), mergeRequestView}});
    for (const Case& c : cases) {
        // Adds the case's name to failure messages, which would otherwise not tell which of the
        // many views was meant. A failed ASSERT still ends the whole test, so later cases are then
        // not run.
        SCOPED_TRACE(c.what);
        // Declared before the view so that it is destroyed after it, as a view may go on using the
        // state it was built with.
        LibraryViewState state;
        QElapsedTimer clock;
        // The clock runs from before the view is built until it has been painted, so slow
        // measuring of the text counts wherever it happens: in the constructor, the layout or the
        // painting.
        clock.start();
        const std::unique_ptr<QWidget> view = c.view(*store, state);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Renders the whole view into a pixmap, which forces the layout and the painting to happen
        // now, within the measured time. The picture itself is not used.
        view->grab();
        // Laying out all 100,000 characters takes seconds in a test build; what shows a fraction of that.
        EXPECT_LT(clock.elapsed(), 1000);
        // The largest size a builder asks for is 900 by 700, so the limits leave some room. A
        // label that asked for the width of its full text would go far beyond them.
        EXPECT_LT(view->width(), 1500);
        EXPECT_LT(view->height(), 1000);

        auto* label = child<QLabel>(*view, c.label);
        // The checks below use the pointer, so a missing label must end the test here.
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        // The label may sit several layouts deep, so its corner is mapped into the view's
        // coordinates first. The whole rectangle must then lie inside the view, not just its
        // corner.
        const QRect inView(QPoint(), view->size());
        EXPECT_TRUE(inView.contains(QRect(label->mapTo(view.get(), QPoint()), label->size())));
        // Looks at what was drawn, since the label's own text could be complete while the screen
        // shows something else. The pieces are joined without a separator, because one text can be
        // drawn in several parts.
        const QString painted = paintedTexts(*label).join(QString());
        // The failure message quotes at most 60 characters. The minimum is needed because first()
        // must not be asked for more characters than the string has.
        EXPECT_TRUE(painted.startsWith(c.start)) << painted.first(std::min<qsizetype>(painted.size(), 60)).toStdString();
        // 0x2026 is the single character "…", so three separate dots would not pass.
        EXPECT_TRUE(painted.endsWith(QChar(0x2026))) << "says that more is left out";
    }
}
