#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "Core/Models/UndoIdentityModels.h"
#include "RawValueChecks.h"

TEST(RefComparisonResult, TotalsSumTheChangedFiles) {
    EXPECT_EQ(RefComparisonResult{}.totalAdditions(), 0);
    EXPECT_EQ(RefComparisonResult{}.totalDeletions(), 0);

    const RefComparisonResult result{
        .baseRef = "main", .compareRef = "feature",
        .changedFiles = {FileChange{.path = "a", .additions = 3, .deletions = 1},
                         FileChange{.path = "b", .additions = 5, .deletions = 0}}};
    EXPECT_EQ(result.totalAdditions(), 8);
    EXPECT_EQ(result.totalDeletions(), 1);
}

TEST(GitUndoActionKind, RawValuesAreTheLabelsMatchedExactly) {
    const GitUndoAction::Kind all[] = {
        GitUndoAction::Kind::commit, GitUndoAction::Kind::checkout, GitUndoAction::Kind::reset,
        GitUndoAction::Kind::deleteBranch, GitUndoAction::Kind::stage, GitUndoAction::Kind::unstage,
        GitUndoAction::Kind::stashSave, GitUndoAction::Kind::merge, GitUndoAction::Kind::reflogFallback,
    };
    RawValueChecks::expectExactRoundTrip<GitUndoAction::Kind>(all, gitUndoActionKindFromRawValue);
    EXPECT_EQ(gitUndoActionKindFromRawValue(u"Switch Branch"), GitUndoAction::Kind::checkout);
    EXPECT_EQ(gitUndoActionKindFromRawValue(u"Git Operation"), GitUndoAction::Kind::reflogFallback);
    for (const char16_t* text : {u"checkout", u"commit", u"Checkout"}) {
        EXPECT_FALSE(gitUndoActionKindFromRawValue(text).has_value()) << QString::fromUtf16(text).toStdString();
    }
}

TEST(GitUndoAction, TwoRecordingsOfTheSameActionDiffer) {
    const GitUndoAction action{.kind = GitUndoAction::Kind::checkout, .title = "Switch to main",
                               .previousHeadSHA = "abc", .previousBranchName = std::nullopt,
                               .timestamp = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
    EXPECT_EQ(GitUndoAction(action), action);
    EXPECT_EQ(qHash(GitUndoAction(action)), qHash(action));
    EXPECT_EQ(QSet<GitUndoAction>({action, action}).size(), 1);

    GitUndoAction otherId = action;
    otherId.id = QUuid::createUuid();
    EXPECT_NE(otherId, action);

    GitUndoAction later = action;
    later.timestamp = action.timestamp.addSecs(1);
    EXPECT_NE(later, action);

    GitUndoAction emptyBranch = action;
    emptyBranch.previousBranchName = QString();
    EXPECT_NE(emptyBranch, action);
}

namespace {

const GitIdentityProfile workProfile{QUuid::fromString(u"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"), "Work",
                                     "Ada Lovelace", "ada@example.test", "~/.ssh/id_ed25519.pub", "ssh"};

QJsonObject workProfileJson() {
    return QJsonObject{{"id", "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"}, {"label", "Work"},
                       {"userName", "Ada Lovelace"}, {"userEmail", "ada@example.test"},
                       {"signingKey", "~/.ssh/id_ed25519.pub"}, {"gpgFormat", "ssh"}};
}

}  // namespace

TEST(GitIdentityProfile, EncodesEverySixKeysWithAnUpperCaseId) {
    EXPECT_EQ(toJson(workProfile), workProfileJson());
    EXPECT_EQ(gitIdentityProfileFromJson(toJson(workProfile)), workProfile);
}

TEST(GitIdentityProfile, DecodingNeedsEveryKeyAsAStringAndACanonicalId) {
    struct Case { const char* what; const char* key; QJsonValue value; bool readable; };
    const Case cases[] = {
        {"lower-case id", "id", "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", true},
        {"empty signing settings", "signingKey", "", true},
        {"unknown key", "theme", "dark", true},
        {"missing gpgFormat", "gpgFormat", QJsonValue::Undefined, false},
        {"null gpgFormat", "gpgFormat", QJsonValue::Null, false},
        {"number as signing key", "signingKey", 5, false},
        {"bool as label", "label", true, false},
        {"id that is no UUID", "id", "work", false},
        {"id in braces", "id", "{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}", false},
        {"id without hyphens", "id", "6f1c2a3b4d5e4f608a7b9c0d1e2f3a4b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject json = workProfileJson();
        if (c.value.isUndefined()) json.remove(c.key);
        else json.insert(c.key, c.value);
        EXPECT_EQ(gitIdentityProfileFromJson(json).has_value(), c.readable);
    }

    QJsonObject emptySigning = workProfileJson();
    emptySigning.insert("signingKey", "");
    emptySigning.insert("gpgFormat", "");
    const auto decoded = gitIdentityProfileFromJson(emptySigning);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->signingKey, "");
    EXPECT_EQ(decoded->gpgFormat, "");
    EXPECT_EQ(decoded->id, workProfile.id);

    EXPECT_FALSE(gitIdentityProfileFromJson(QJsonValue("Work")).has_value());
    EXPECT_FALSE(gitIdentityProfileFromJson(QJsonDocument::fromJson("[]").array()).has_value());
}

TEST(GitIdentityProfile, ProfilesWithTheSamePersonButAnotherIdDiffer) {
    GitIdentityProfile other = workProfile;
    other.id = QUuid::createUuid();
    EXPECT_NE(other, workProfile);
}

TEST(RepoGitIdentity, EmptyHasFourEmptySettings) {
    EXPECT_EQ(RepoGitIdentity::empty(), (RepoGitIdentity{"", "", "", ""}));
    EXPECT_NE(RepoGitIdentity::empty(), (RepoGitIdentity{"Ada", "", "", ""}));
}
