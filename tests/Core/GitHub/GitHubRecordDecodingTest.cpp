#include <gtest/gtest.h>

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubJsonFields.h"
#include "Core/GitHub/GitHubRecordDecoding.h"
#include "GitHubTestSupport.h"

namespace {

GitHubRepository repositoryFrom(const QByteArray& json) {
    return GitHubRecordDecoding::repository(GitHubJsonFields::objectDocument(json));
}

GitHubPullRequest pullRequestFrom(const QByteArray& json) {
    return GitHubRecordDecoding::pullRequest(GitHubJsonFields::objectDocument(json));
}

TEST(GitHubRecordDecoding, OptionalMembersTakeMissingAndNullAlike) {
    EXPECT_EQ(repositoryFrom(repositoryJSON(1, "a")).description, std::nullopt);
    EXPECT_EQ(repositoryFrom(repositoryJSON(1, "a", ",\"description\":null")).description, std::nullopt);
    EXPECT_EQ(repositoryFrom(repositoryJSON(1, "a", ",\"description\":\"d\",\"unlisted\":[1]")).description,
              QStringLiteral("d"));

    const auto plain = pullRequestFrom(pullRequestJSON(1, 2));
    EXPECT_EQ(plain.draft, std::nullopt) << "absent is not false";
    EXPECT_FALSE(plain.isDraft());
    EXPECT_FALSE(pullRequestFrom(pullRequestJSON(1, 2, ",\"merged_at\":null")).isMerged());
    EXPECT_TRUE(pullRequestFrom(pullRequestJSON(1, 2, ",\"merged_at\":\"\"")).isMerged());
    EXPECT_TRUE(pullRequestFrom(pullRequestJSON(1, 2, ",\"draft\":true")).isDraft());

    const auto user = GitHubRecordDecoding::user(GitHubJsonFields::objectDocument(R"({"login":"ana"})"));
    EXPECT_EQ(user.login, QStringLiteral("ana"));
    EXPECT_EQ(user.name, std::nullopt);
}

TEST(GitHubRecordDecoding, RefusesMissingNullAndWrongTypedMembers) {
    const QList<QByteArray> bad{
        R"({"id":1,"name":"a","full_name":"a/a","private":false,"clone_url":"c","ssh_url":"s","updated_at":"u"})",
        repositoryJSON(1, "a", ",\"default_branch\":null"),
        R"({"id":"1","name":"a","full_name":"a/a","private":false,"clone_url":"c","ssh_url":"s","default_branch":"m","updated_at":"u"})",
        R"({"id":1,"name":"a","full_name":"a/a","private":"false","clone_url":"c","ssh_url":"s","default_branch":"m","updated_at":"u"})",
        R"({"id":1.5,"name":"a","full_name":"a/a","private":false,"clone_url":"c","ssh_url":"s","default_branch":"m","updated_at":"u"})",
        repositoryJSON(1, "a", ",\"description\":5"),
    };
    for (const QByteArray& json : bad) {
        EXPECT_THROW(repositoryFrom(json), GitHubError) << json.constData();
    }
    EXPECT_THROW(pullRequestFrom(pullRequestJSON(1, 2, ",\"draft\":\"yes\"")), GitHubError);
    EXPECT_THROW(GitHubRecordDecoding::user(GitHubJsonFields::objectDocument(R"({"name":"x"})")), GitHubError);
    EXPECT_THROW(GitHubJsonFields::objectDocument("[]"), GitHubError);
    EXPECT_THROW(GitHubJsonFields::arrayDocument("not json"), GitHubError);
}

TEST(GitHubRecordDecoding, KeepsSixtyFourBitIdsExact) {
    const qint64 big = 9007199254740993;  // 2^53 + 1: a double would round it
    EXPECT_EQ(repositoryFrom(repositoryJSON(big, "a")).id, big);
    EXPECT_EQ(pullRequestFrom(pullRequestJSON(big, 1)).id, big);
}

TEST(GitHubRecordDecoding, OneBadElementFailsTheWholeList) {
    FakeHttpServer server;
    server.enqueue(FakeHttpServer::Response::json("[" + repositoryJSON(1, "a") + "," +
                                                  R"({"id":2,"name":"b"})" + "]"));
    EXPECT_EQ(gitHubErrorOf([&] { serviceOn(server).fetchUserRepositories("t"); }).kind(),
              GitHubError::Kind::undecodableReply);
    FakeHttpServer runs;
    runs.enqueue(FakeHttpServer::Response::json(R"({"total_count":0})"));
    EXPECT_EQ(gitHubErrorOf([&] { serviceOn(runs).fetchCheckRuns("o", "r", "s", "t"); }).kind(),
              GitHubError::Kind::undecodableReply);
}

TEST(GitHubRecordDecoding, PullRequestsDifferingOnlyInUpdateShareTheirIdentity) {
    const auto a = pullRequestFrom(pullRequestJSON(7, 1));
    auto b = a;
    b.updatedAt = QStringLiteral("later");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id, b.id);
}

TEST(GitHubMergeMethods, ReadExactRawValuesAndListInOrder) {
    EXPECT_EQ(gitHubMergeMethodFromRawValue(u"rebase"), GitHubMergeMethod::rebase);
    for (const char* text : {"Rebase", "rebase ", "", "MERGE"})
        EXPECT_EQ(gitHubMergeMethodFromRawValue(QString::fromLatin1(text)), std::nullopt) << text;
    QStringList titles;
    for (const auto method : allGitHubMergeMethodCases()) titles << title(method);
    EXPECT_EQ(titles, (QStringList{"Create a merge commit", "Squash and merge", "Rebase and merge"}));
}

}  // namespace
