#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QMap>

#include <functional>
#include <memory>

namespace {

// A repository whose main is published to two bare remotes, origin (its upstream) and fork, with a third
// bare repository, mirror, that a row may add as a second push URL of origin. A maintainer's clone of
// origin publishes work of its own.
struct World {
    TempRepo origin{TempRepo::Kind::bare};
    TempRepo fork{TempRepo::Kind::bare};
    TempRepo mirror{TempRepo::Kind::bare};
    TempRepo local;
    TempRepo maintainer{TempRepo::Kind::empty};
    RepositoryActor actor{local.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};

    World() {
        local.commitFile("shared.txt", "base\n", "base");
        local.addRemote("origin", origin.path());
        local.addRemote("fork", fork.path());
        local.git({"push", "--quiet", "-u", "origin", "main"});
        local.git({"push", "--quiet", "fork", "main"});
        local.git({"fetch", "--quiet", "fork"});
        maintainer.git({"clone", "--quiet", origin.path(), "."});
    }

    // Every ref each bare remote holds, as "<remote> <ref>" → commit.
    QMap<QString, QString> holdings() const {
        QMap<QString, QString> held;
        for (const auto& [name, remote] : {std::pair<QString, const TempRepo*>{"origin", &origin},
                                           {"fork", &fork}, {"mirror", &mirror}}) {
            const QString listing = remote->git({"for-each-ref", "--format=%(refname) %(objectname)"});
            for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
                held.insert(name + ' ' + line.section(' ', 0, 0), line.section(' ', 1));
        }
        return held;
    }

    QString work(const QString& message) const {
        return local.commitFile(message + ".txt", message.toUtf8() + "\n", message);
    }
    // A commit on `branch` without checking it out for good.
    QString workOn(const QString& branch, const QString& message) const {
        const QString current = local.currentBranch();
        local.checkout(branch);
        const QString sha = work(message);
        local.checkout(current);
        return sha;
    }
    QString tip(const QString& branch) const { return local.git({"rev-parse", "refs/heads/" + branch}); }
    void twoPushURLs() const {
        local.git({"config", "--add", "remote.origin.pushurl", origin.path()});
        local.git({"config", "--add", "remote.origin.pushurl", mirror.path()});
    }
};

using Changes = QMap<QString, QString>;  // "<remote> <ref>" → the commit it must hold now

// Each row sets a repository up as a person might, pushes through one road, and checks what every bare
// remote holds afterwards: the refs named in `changes` moved there, and nothing else anywhere moved.
TEST(PushDestination, EveryPushGoesWhereGitsOwnConfigurationSendsIt) {
    struct Row {
        const char* what;
        std::function<void(World&)> arrange;
        std::function<bool(World&)> push;  // whether the road says it sent anything
        std::function<Changes(World&)> changes;
        const char* refusal = nullptr;  // words the refusal must hold; none when the push goes through
    };
    const auto push = [](World& w) { return w.actor.push(false, false); };
    const auto leasedPush = [](World& w) { return w.actor.push(true, false); };
    const auto forcedPush = [](World& w) { return w.actor.push(false, true); };
    const auto stackPush = [](const QString& branch) {
        return [branch](World& w) {
            return w.actor.pushBranchWithLease(branch) == RepositoryActor::LeasePushOutcome::pushed;
        };
    };
    const auto nothing = [](World&) { return Changes{}; };
    const auto featureFromOriginMain = [](World& w) {
        w.local.git({"checkout", "--quiet", "-b", "feature", "origin/main"});
        w.work("feature work");
    };
    const auto s1FromOriginMain = [](World& w) {
        w.local.git({"branch", "--quiet", "s1", "origin/main"});
        w.workOn("s1", "s1 work");
    };
    const QList<Row> rows{
        {"push onto an upstream of another name", featureFromOriginMain, push, nothing, "does not match"},
        {"leased push onto an upstream of another name", featureFromOriginMain, leasedPush, nothing,
         "does not match"},
        {"stack push onto an upstream of another name", s1FromOriginMain, stackPush("s1"), nothing,
         "another name"},
        {"push of a named branch onto an upstream of another name", s1FromOriginMain,
         [](World& w) { return w.actor.pushSpecificBranch("s1", "origin", false, false); }, nothing,
         "another name"},
        {"push with push.default=upstream onto an upstream of another name",
         [&](World& w) {
             featureFromOriginMain(w);
             w.local.git({"config", "push.default", "upstream"});
         },
         push, [](World& w) { return Changes{{"origin refs/heads/main", w.local.head()}}; }},
        {"stack push with push.default=upstream onto an upstream of another name",
         [&](World& w) {
             s1FromOriginMain(w);
             w.local.git({"config", "push.default", "upstream"});
         },
         stackPush("s1"), [](World& w) { return Changes{{"origin refs/heads/main", w.tip("s1")}}; }},
        {"push with options and -u onto a new branch of its own name",
         featureFromOriginMain,
         [](World& w) { return w.actor.pushWithOptions("origin", "feature", true, false, false); },
         [](World& w) { return Changes{{"origin refs/heads/feature", w.local.head()}}; }},
        {"push with remote.pushDefault=fork",
         [](World& w) {
             w.local.git({"config", "remote.pushDefault", "fork"});
             w.work("mine");
         },
         push, [](World& w) { return Changes{{"fork refs/heads/main", w.local.head()}}; }},
        {"push with branch.main.pushRemote=fork",
         [](World& w) {
             w.local.git({"config", "branch.main.pushRemote", "fork"});
             w.work("mine");
         },
         push, [](World& w) { return Changes{{"fork refs/heads/main", w.local.head()}}; }},
        {"forced pushes with remote.pushDefault=fork leave the maintainer's commit on origin",
         [](World& w) {
             w.maintainer.commitFile("maintainer.txt", "theirs\n", "maintainer's work");
             w.maintainer.git({"push", "--quiet", "origin", "main"});
             w.local.git({"fetch", "--quiet", "origin"});
             w.local.git({"config", "remote.pushDefault", "fork"});
             w.local.git({"commit", "--quiet", "--amend", "-m", "base, rewritten"});
         },
         forcedPush, [](World& w) { return Changes{{"fork refs/heads/main", w.local.head()}}; }},
        {"leased push with remote.pushDefault=fork",
         [](World& w) {
             w.local.git({"config", "remote.pushDefault", "fork"});
             w.local.git({"commit", "--quiet", "--amend", "-m", "base, rewritten"});
         },
         leasedPush, [](World& w) { return Changes{{"fork refs/heads/main", w.local.head()}}; }},
        {"stack push with remote.pushDefault=fork",
         [](World& w) {
             w.local.git({"branch", "--quiet", "s1", "main"});
             w.local.git({"push", "--quiet", "-u", "origin", "s1"});
             w.local.git({"config", "remote.pushDefault", "fork"});
             w.workOn("s1", "s1 work");
         },
         stackPush("s1"), [](World& w) { return Changes{{"fork refs/heads/s1", w.tip("s1")}}; }},
        {"push with remote.origin.push to a review ref",
         [](World& w) {
             w.local.git({"config", "remote.origin.push", "refs/heads/main:refs/for/main"});
             w.work("for review");
         },
         push, [](World& w) { return Changes{{"origin refs/for/main", w.local.head()}}; }},
        {"leased push with remote.origin.push to a review ref",
         [](World& w) {
             w.local.git({"config", "remote.origin.push", "refs/heads/main:refs/for/main"});
             w.local.git({"commit", "--quiet", "--amend", "-m", "base, rewritten for review"});
         },
         leasedPush, [](World& w) { return Changes{{"origin refs/for/main", w.local.head()}}; }},
        {"publish with remote.pushDefault=fork",
         [](World& w) {
             w.local.git({"config", "remote.pushDefault", "fork"});
             w.local.git({"checkout", "--quiet", "-b", "topic"});
             w.work("topic work");
         },
         push, [](World& w) { return Changes{{"fork refs/heads/topic", w.local.head()}}; }},
        {"publish to two push URLs",
         [](World& w) {
             w.twoPushURLs();
             w.local.git({"checkout", "--quiet", "-b", "topic"});
             w.work("topic work");
         },
         push,
         [](World& w) {
             return Changes{{"origin refs/heads/topic", w.local.head()}, {"mirror refs/heads/topic", w.local.head()}};
         }},
        {"push to two push URLs of which one already holds main",
         [](World& w) {
             w.twoPushURLs();
             w.work("mine");
             w.local.git({"push", "--quiet", w.origin.path(), "main"});
         },
         push, [](World& w) { return Changes{{"mirror refs/heads/main", w.local.head()}}; }},
    };
    for (const Row& row : rows) {
        const auto w = std::make_unique<World>();
        row.arrange(*w);
        QMap<QString, QString> expected = w->holdings();

        bool sent = false;
        try {
            sent = row.push(*w);
            EXPECT_EQ(row.refusal, nullptr) << row.what << ": the push went through";
        } catch (const GitCLIError& error) {
            const QString said = error.errorDescription();
            EXPECT_TRUE(row.refusal && said.contains(row.refusal)) << row.what << ": " << said.toStdString();
        }
        const Changes changes = row.changes(*w);
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) expected[change.key()] = change.value();
        EXPECT_EQ(w->holdings(), expected) << row.what;
        EXPECT_TRUE(row.refusal || sent) << row.what << ": a remote took work, so something was pushed";
    }
}

}  // namespace
