#include "ModelPathFixture.h"

namespace {

const QString checklist = QStringLiteral(
    "\n## Testing Checklist\n- [ ] Builds cleanly without warnings or errors\n- [ ] Verified core user flows locally");

GeneratedPRDescription fromTemplate(const BranchComparison& comparison,
                                    const QString& head = QStringLiteral("feature/add-login")) {
    return AICommitMessageService::describePullRequestFromCommits(comparison, QStringLiteral("main"), head);
}

} // namespace

TEST(PRDescriptionTemplate, TitlesAndListsTheCommits) {
    const auto empty = fromTemplate({});
    EXPECT_EQ(empty.title, "feature: add login");
    EXPECT_EQ(empty.body, QStringLiteral("## Summary\nMerges `feature/add-login` into `main`.\n\n## Commits\n"
                                         "- Latest changes from `feature/add-login`\n\n") +
                              checklist);
    EXPECT_FALSE(empty.usedLLM);

    const auto two = fromTemplate({.commits = {"a1b2c3d Fix crash", "e4f5a6b Add tests"},
                                   .diffStat = " a.c | 2 +-\n 1 file changed\n\n",
                                   .diffExcerpt = {}});
    EXPECT_EQ(two.title, "Fix crash");
    EXPECT_EQ(two.body, QStringLiteral("## Summary\nMerges `feature/add-login` into `main`.\n\n## Commits\n"
                                       "- Fix crash (`a1b2c3d`)\n- Add tests (`e4f5a6b`)\n\n## Changed Files\n```\n"
                                       "a.c | 2 +-\n 1 file changed\n```\n") +
                            checklist);

    // A line without a subject titles the request with the head branch and is listed whole.
    const auto bare = fromTemplate({.commits = {"a1b2c3d"}, .diffStat = {}, .diffExcerpt = {}}, "topic");
    EXPECT_EQ(bare.title, "topic");
    EXPECT_TRUE(bare.body.contains(QStringLiteral("## Commits\n- a1b2c3d\n\n")));

    QStringList twenty;
    for (int i = 0; i < 20; ++i) twenty.append(QStringLiteral("%1 Commit %2").arg(1000000 + i).arg(i));
    const auto many = fromTemplate({.commits = twenty, .diffStat = {}, .diffExcerpt = {}});
    EXPECT_TRUE(many.body.contains(QStringLiteral("Commit 14")));
    EXPECT_FALSE(many.body.contains(QStringLiteral("Commit 15"))) << "at most 15 commits";
}

TEST_F(ModelPathTest, PRDescriptionTakesTheTitleFromTheReplysFirstLine) {
    const BranchComparison comparison{.commits = {"a1b2c3d Fix crash"}, .diffStat = "stat", .diffExcerpt = "patch"};
    struct Case {
        const char* reply;
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        {"Add login\n\n## Summary\nDone.", "Add login", "## Summary\nDone."},
        {"\n\n  Add login  \n\n## Summary", "Add login", "## Summary"},
        {"Only a title", "Only a title", ""},
        {"```md\nAdd login\n```\n```sh\nmake\n```", "```md", "Add login\n```\n```sh\nmake\n```"},
        {"```markdown\nAdd login\n\n## Summary\nDone.\n```", "Add login", "## Summary\nDone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        reply(QString::fromUtf8(c.reply));
        const auto description =
            service.generatePRDescription(comparison, QStringLiteral("main"), QStringLiteral("feature/x"), ollama());
        EXPECT_TRUE(description.usedLLM);
        EXPECT_EQ(description.title, QString::fromUtf8(c.title));
        EXPECT_EQ(description.body, QString::fromUtf8(c.body));
    }
}

TEST_F(ModelPathTest, PRDescriptionPromptsWithEveryCommitAndFallsBackToTheTemplate) {
    QStringList twenty;
    for (int i = 0; i < 20; ++i) twenty.append(QStringLiteral("%1 Commit %2").arg(1000000 + i).arg(i));
    const BranchComparison comparison{.commits = twenty, .diffStat = " a | 1 +", .diffExcerpt = QString(11'000, u'd')};
    reply(QStringLiteral("Title\n\nBody"));
    service.generatePRDescription(comparison, QStringLiteral("main"), QStringLiteral("feature/x"), ollama());
    const auto [system, user] = messages();
    EXPECT_EQ(system, QStringLiteral("Write a clean, crisp Pull Request title and Markdown description for merging "
                                     "'feature/x' into 'main'.\nFirst line MUST be the PR title (no markdown prefix, "
                                     "<= 72 chars).\nLeave one blank line, then write the Markdown body with ## "
                                     "Summary, ## Changes, and ## Testing Checklist."));
    EXPECT_EQ(user, QStringLiteral("Commits:\n") + twenty.join(u'\n') + QStringLiteral("\n\nDiff stat:\n a | 1 +") +
                        QStringLiteral("\n\nDiff excerpt:\n") + QString(10'000, u'd'));

    // An empty reply or a failed request gives the template, never an empty description.
    const auto expected = AICommitMessageService::describePullRequestFromCommits(comparison, "main", "feature/x");
    for (const auto& response : {FakeHttpServer::Response::json(chatReply("  \n ")),
                                 FakeHttpServer::Response::json(chatReply("```\n```")),
                                 FakeHttpServer::Response::json("{}", 500)}) {
        server.enqueue(response);
        EXPECT_EQ(service.generatePRDescription(comparison, "main", "feature/x", ollama()), expected);
    }
}
