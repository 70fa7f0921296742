// The commit box is one draft for every repository, but what the store itself wrote there (HEAD's message
// when amending began, a generated message) belongs to the repository it was written for: showing another
// repository, by any path, gives such text back to what the box held before, unless the person edited it.

#include "AISettingsTestSupport.h"

#include <functional>

namespace {

class CommitBoxHandOverTest : public AIStoreActionTest {
protected:
    void SetUp() override {
        AIStoreActionTest::SetUp();
        repo.commitFile("a.txt", "a\n", "Head subject\n\nHead body");
        other.commitFile("b.txt", "b\n", "Start b");
        other.writeFile("b.txt", "b staged\n");
        other.stage({"b.txt"});
        otherItem = itemFor(other, QStringLiteral("other"));
    }

    // A fresh store with A shown in its tab, beside B's tab when `withOtherTab`, and B in the library.
    void showA(bool withOtherTab) {
        store = std::make_unique<WorkspaceStore>();
        store->setRepositories({itemFor(repo, QStringLiteral("repo")), otherItem});
        repositoryID = store->repositories().first().id;
        store->openRepository(repositoryID);
        store->setOpenTabRepositoryIDs(withOtherTab ? QList<QUuid>{repositoryID, otherItem.id} : QList<QUuid>{repositoryID});
        refreshAndWait(*store);
    }

    // What git recorded as B's latest message.
    QString otherHeadMessage() const { return other.git({"log", "-1", "--format=%B"}); }

    TempRepo other;
    RepositoryItem otherItem;
};

// Every way of showing B instead of A.
struct ShowOther {
    const char* name;
    bool bothTabsOpen;
    std::function<void(WorkspaceStore&, const QUuid& a, const QUuid& b)> show;
};

const ShowOther showOtherPaths[] = {
    // The library, the palette and the tab strip all open B this way.
    {"opening B", true, [](WorkspaceStore& store, const QUuid&, const QUuid& b) { store.openRepository(b); }},
    {"closing A's tab", true, [](WorkspaceStore& store, const QUuid& a, const QUuid&) { store.closeTab(a); }},
    {"closing the last tab, then opening B from the library", false,
     [](WorkspaceStore& store, const QUuid& a, const QUuid& b) {
         store.closeTab(a);
         store.openRepository(b);
     }},
    {"removing A from the library", true,
     [](WorkspaceStore& store, const QUuid& a, const QUuid&) { store.removeRepositoryFromWorkspace(a); }},
};

}  // namespace

TEST_F(CommitBoxHandOverTest, HeadsMessageFilledInForAnAmendStaysWithItsRepository) {
    struct Case {
        const char* name;
        QString typedBefore;  // in the box when amending begins
        QString editedAfter;  // typed over the filled-in subject, if anything
        QString subjectInB;
        QString descriptionInB;
    };
    const Case cases[] = {
        {"left as filled in", {}, {}, {}, {}},
        {"its subject edited", {}, QStringLiteral("Reworded for A"), QStringLiteral("Reworded for A"), {}},
        {"a draft typed before amending", QStringLiteral("Typed"), {}, QStringLiteral("Typed"), {}},
    };
    for (const ShowOther& path : showOtherPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ", " + c.name);
            showA(path.bothTabsOpen);
            store->setCommitSubject(c.typedBefore);
            store->setCommitDescription({});
            store->setAmendEnabled(true);
            if (c.typedBefore.isEmpty()) {
                ASSERT_TRUE(waitFor([&] { return store->commitSubject() == QStringLiteral("Head subject"); }));
            }
            ASSERT_EQ(store->commitDescription(), c.typedBefore.isEmpty() ? QStringLiteral("Head body") : QString());
            if (!c.editedAfter.isEmpty()) store->setCommitSubject(c.editedAfter);

            path.show(*store, repositoryID, otherItem.id);

            ASSERT_EQ(store->activeRepositoryID(), otherItem.id);
            EXPECT_FALSE(store->isAmendEnabled());
            EXPECT_EQ(store->commitSubject(), c.subjectInB);
            EXPECT_EQ(store->commitDescription(), c.descriptionInB);

            // One Commit in B: never under A's message.
            refreshAndWait(*store);
            const QString before = otherHeadMessage();
            toastAfter([&] { store->commitStagedChanges(); });
            waitFor([&] { return !store->isRunningGitOperation(); });
            EXPECT_EQ(otherHeadMessage(), c.subjectInB.isEmpty() ? before : c.subjectInB + "\n");
            EXPECT_FALSE(otherHeadMessage().contains(QStringLiteral("Head")));
            // B as it was, its change staged, for the next case.
            if (otherHeadMessage() != before) other.git({"reset", "--soft", "HEAD~1"});
        }
    }
}

TEST_F(CommitBoxHandOverTest, AGeneratedMessageStaysWithItsRepository) {
    repo.writeFile("docs/guide.md", "one\ntwo\n");
    repo.stage({"docs/guide.md"});
    for (const bool opensOther : {true, false}) {
        SCOPED_TRACE(opensOther ? "B is shown" : "A is opened again");
        showA(false);
        store->setCommitSubject(QStringLiteral("typed"));
        store->setCommitDescription({});
        toastAfter([&] { store->generateAICommitMessage(); });
        waitFor([&] { return !store->isGeneratingCommitMessage(); });
        const CommitMessageDraft generated{.subject = store->commitSubject(), .description = store->commitDescription()};
        ASSERT_NE(generated.subject, QStringLiteral("typed"));
        ASSERT_FALSE(generated.description.isEmpty());

        store->openRepository(opensOther ? otherItem.id : repositoryID);

        const CommitMessageDraft shown{.subject = store->commitSubject(), .description = store->commitDescription()};
        EXPECT_EQ(shown, opensOther ? CommitMessageDraft{.subject = QStringLiteral("typed")} : generated);
    }
}
