#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QFile>
#include <QMap>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <functional>
#include <memory>

namespace {

// A repository whose main is published to two bare remotes, origin (its upstream) and fork, with a third
// bare repository, mirror, that a row may add as a second push URL of origin. A maintainer's clone of
// origin, made for the rows that need one, publishes work of its own.
struct World {
    TempRepo origin{TempRepo::Kind::bare};
    TempRepo fork{TempRepo::Kind::bare};
    TempRepo mirror{TempRepo::Kind::bare};
    TempRepo local;
    RepositoryActor actor{local.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};

    World() {
        local.commitFile("shared.txt", "base\n", "base");
        local.addRemote("origin", origin.path());
        local.addRemote("fork", fork.path());
        local.git({"push", "--quiet", "-u", "origin", "main"});
        local.git({"push", "--quiet", "fork", "main"});
        local.git({"fetch", "--quiet", "fork"});
    }

    const TempRepo& maintainer() {
        if (!maintainerClone) {
            maintainerClone = std::make_unique<TempRepo>(TempRepo::Kind::empty);
            maintainerClone->git({"clone", "--quiet", origin.path(), "."});
        }
        return *maintainerClone;
    }

    // Every ref each bare remote holds, as "<remote> <ref>" → `what` (a for-each-ref format) of its commit.
    QMap<QString, QString> held(const QString& what) const {
        QMap<QString, QString> refs;
        for (const auto& [name, remote] : {std::pair<QString, const TempRepo*>{"origin", &origin},
                                           {"fork", &fork}, {"mirror", &mirror}}) {
            const QString listing = remote->git({"for-each-ref", "--format=%(refname) " + what});
            for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
                refs.insert(name + ' ' + line.section(' ', 0, 0), line.section(' ', 1));
        }
        return refs;
    }
    QMap<QString, QString> holdings() const { return held("%(objectname)"); }
    // By the subject of each commit: what two worlds set up alike can be compared by, their hashes aside.
    QMap<QString, QString> subjectsHeld() const { return held("%(contents:subject)"); }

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
    // Rewrites the tip commit of `branch` without checking it out for good.
    void rewrite(const QString& branch) const {
        const QString current = local.currentBranch();
        local.checkout(branch);
        local.git({"commit", "--quiet", "--amend", "-m", branch + " work, rewritten"});
        local.checkout(current);
    }
    QString tip(const QString& branch) const { return local.git({"rev-parse", "refs/heads/" + branch}); }
    void twoPushURLs() const {
        local.git({"config", "--add", "remote.origin.pushurl", origin.path()});
        local.git({"config", "--add", "remote.origin.pushurl", mirror.path()});
    }

private:
    std::unique_ptr<TempRepo> maintainerClone;
};

// Runs `check` on every row, a few rows at a time: each row's worlds are repositories of their own, and most
// of a row's time goes in waiting for git.
template <typename Row, typename Check>
void eachRowAtOnce(const QList<Row>& rows, const Check& check) {
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    QtConcurrent::blockingMap(&pool, rows, check);
}

using Changes = QMap<QString, QString>;  // "<remote> <ref>" → the commit it must hold now

// Runs a row's push and answers whether it says it sent anything. A row with `refusal` expects the push
// refused in words of this system that hold it, never git's raw rejection; any other row expects it through.
bool pushAsTheRowSays(const char* what, const std::function<bool()>& push, const char* refusal) {
    try {
        const bool sent = push();
        EXPECT_EQ(refusal, nullptr) << what << ": the push went through";
        return sent;
    } catch (const GitCLIError& error) {
        const QString said = error.errorDescription();
        EXPECT_TRUE(refusal && said.contains(refusal)) << what << ": " << said.toStdString();
        EXPECT_FALSE(said.contains("[rejected]")) << what << ": " << said.toStdString();
        return false;
    }
}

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
             w.maintainer().commitFile("maintainer.txt", "theirs\n", "maintainer's work");
             w.maintainer().git({"push", "--quiet", "origin", "main"});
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
        {"sidebar push to a mirror remote",
         [](World& w) {
             w.local.git({"config", "remote.fork.mirror", "true"});
             w.local.git({"branch", "--quiet", "s1", "main"});
             w.workOn("s1", "s1 work");
         },
         [](World& w) { return w.actor.pushSpecificBranch("s1", "fork", false, false); }, nothing, "mirror remote"},
        {"push with options of a named branch to a mirror remote",
         [](World& w) {
             w.local.git({"config", "remote.fork.mirror", "true"});
             w.work("mine");
         },
         [](World& w) { return w.actor.pushWithOptions("fork", "main", false, false, false); }, nothing,
         "mirror remote"},
        {"stack push to a mirror remote",
         [](World& w) {
             w.local.git({"branch", "--quiet", "s1", "main"});
             w.local.git({"push", "--quiet", "-u", "origin", "s1"});
             w.local.git({"config", "remote.pushDefault", "fork"});
             w.local.git({"config", "remote.fork.mirror", "true"});
             w.workOn("s1", "s1 work");
         },
         stackPush("s1"), nothing, "mirror remote"},
        {"push to two push URLs of which one already holds main",
         [](World& w) {
             w.twoPushURLs();
             w.work("mine");
             w.local.git({"push", "--quiet", w.origin.path(), "main"});
         },
         push, [](World& w) { return Changes{{"mirror refs/heads/main", w.local.head()}}; }},
    };
    eachRowAtOnce(rows, [](const Row& row) {
        const auto w = std::make_unique<World>();
        row.arrange(*w);
        QMap<QString, QString> expected = w->holdings();

        const bool sent = pushAsTheRowSays(row.what, [&] { return row.push(*w); }, row.refusal);
        const Changes changes = row.changes(*w);
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) expected[change.key()] = change.value();
        EXPECT_EQ(w->holdings(), expected) << row.what;
        EXPECT_TRUE(row.refusal || sent) << row.what << ": a remote took work, so something was pushed";
    });
}

// Each row sets two worlds up alike: in one a road of this system pushes a branch, in the twin plain
// "git push" runs on that branch checked out. Every ref of every remote and push URL must end the same in
// both; where git refuses, the road refuses too, in plain words rather than a raw rejection.
TEST(PushDestination, EachRoadLeavesTheRemotesAsPlainGitPushDoes) {
    struct Row {
        std::string what;
        std::function<void(World&)> arrange;
        std::function<bool(World&)> push;  // whether the road says it sent anything
        const char* branch;                // what the twin checks out before its "git push"
        const char* refusal = nullptr;     // words the refusal must hold; none when the push goes through
    };
    const auto s1TrackingOrigin = [](World& w) {
        w.local.git({"branch", "--quiet", "s1", "main"});
        w.local.git({"push", "--quiet", "-u", "origin", "s1"});
        w.workOn("s1", "s1 work");
    };
    const auto triangular = [=](World& w) {
        s1TrackingOrigin(w);
        w.local.git({"config", "push.default", "upstream"});
        w.local.git({"config", "remote.pushDefault", "fork"});
    };
    const auto forkFetchingMainOnly = [=](World& w) {
        s1TrackingOrigin(w);
        w.local.git({"remote", "remove", "fork"});
        w.local.git({"remote", "add", "-t", "main", "fork", w.fork.path()});
        w.local.git({"fetch", "--quiet", "fork"});
        w.local.git({"config", "remote.pushDefault", "fork"});
    };
    const auto forkWithOnlyAURL = [=](World& w) {
        s1TrackingOrigin(w);
        w.local.git({"remote", "remove", "fork"});
        w.local.git({"config", "remote.fork.url", w.fork.path()});
        w.local.git({"config", "remote.pushDefault", "fork"});
    };
    const auto s1OnOriginThenAMirror = [](World& w) {
        w.local.git({"branch", "--quiet", "s1", "main"});
        w.workOn("s1", "s1 work");
        w.local.git({"push", "--quiet", "-u", "origin", "s1"});
        w.twoPushURLs();
    };
    // s1 was pushed to fork once already, by plain git, and has a commit more since: fork's s1 is followed by
    // no remote-tracking ref here, so nothing tells whether it moved.
    const auto pushedOnceMore = [](const std::function<void(World&)>& arrange) {
        return [arrange](World& w) {
            arrange(w);
            w.local.git({"push", "--quiet", "fork", "refs/heads/s1:refs/heads/s1"});
            w.workOn("s1", "more s1 work");
        };
    };
    // s1 is on origin, where the maintainer added to it; this repository fetched that and is behind it.
    // Origin then gets a second push URL, a mirror without s1.
    const auto s1BehindOriginThenAMirror = [](World& w) {
        w.local.git({"branch", "--quiet", "s1", "main"});
        w.workOn("s1", "s1 work");
        w.local.git({"push", "--quiet", "-u", "origin", "s1"});
        w.maintainer().git({"fetch", "--quiet", "origin"});
        w.maintainer().git({"checkout", "--quiet", "-b", "s1", "origin/s1"});
        w.maintainer().commitFile("theirs.txt", "theirs\n", "maintainer's s1 work");
        w.maintainer().git({"push", "--quiet", "origin", "s1"});
        w.local.git({"fetch", "--quiet", "origin"});
        w.twoPushURLs();
    };
    const auto refusingRemoteTrackingUpdates = [](World& w) {
        const QString hook = w.local.filePath(".git/hooks/reference-transaction");
        w.local.writeFile(".git/hooks/reference-transaction",
                          "#!/bin/sh\n[ \"$1\" = prepared ] || exit 0\n"
                          "while read old new ref; do case \"$ref\" in refs/remotes/*) exit 1;; esac; done\n");
        QFile::setPermissions(hook, QFile::permissions(hook) | QFileDevice::ExeOwner);
        w.work("mine");
    };
    const auto stackPush = [](World& w) {
        return w.actor.pushBranchWithLease("s1") == RepositoryActor::LeasePushOutcome::pushed;
    };
    const auto sidebarPushToFork = [](World& w) {
        return w.actor.pushSpecificBranch("s1", "fork", false, false);
    };
    const auto s1AheadToASecondPushURL = [=](World& w) {
        s1TrackingOrigin(w);
        w.twoPushURLs();
    };
    const auto forcingRefspecOnRewrittenS1 = [=](World& w) {
        s1TrackingOrigin(w);
        w.local.git({"push", "--quiet", "origin", "s1"});
        w.local.git({"config", "remote.origin.push", "+refs/heads/s1:refs/heads/s1"});
        w.rewrite("s1");
    };
    const auto reviewRefspec = [=](World& w) {
        s1TrackingOrigin(w);
        w.local.git({"config", "remote.origin.push", "HEAD:refs/for/main"});
    };
    const auto reviewRefspecTrackingMain = [](World& w) {
        w.local.git({"branch", "--quiet", "--track", "s1", "origin/main"});
        w.workOn("s1", "s1 work");
        w.local.git({"config", "remote.origin.push", "HEAD:refs/for/main"});
    };
    const auto sidebarPushToOrigin = [](World& w) { return w.actor.pushSpecificBranch("s1", "origin", false, false); };
    QList<Row> rows{
        {"stack push of a branch one ahead of its remote, to a second push URL without it", s1AheadToASecondPushURL,
         stackPush, "s1"},
        {"sidebar push with a forcing push refspec, the branch rewritten", forcingRefspecOnRewrittenS1,
         sidebarPushToOrigin, "s1"},
        {"push with options with a forcing push refspec, the branch rewritten", forcingRefspecOnRewrittenS1,
         [](World& w) { return w.actor.pushWithOptions("origin", "s1", false, false, false); }, "s1"},
        {"stack push with a forcing push refspec, the branch rewritten", forcingRefspecOnRewrittenS1, stackPush,
         "s1"},
        {"publish with a forcing push refspec, the branch rewritten since it was pushed",
         [](World& w) {
             w.local.git({"checkout", "--quiet", "-b", "s1"});
             w.work("s1 work");
             w.local.git({"push", "--quiet", "origin", "s1"});
             w.local.git({"config", "remote.origin.push", "+refs/heads/s1:refs/heads/s1"});
             w.local.git({"commit", "--quiet", "--amend", "-m", "s1 work, rewritten"});
         },
         [](World& w) { return w.actor.push(false, false); }, "s1"},
        {"stack push with a review refspec", reviewRefspec, stackPush, "s1"},
        {"sidebar push with a review refspec", reviewRefspec, sidebarPushToOrigin, "s1"},
        {"stack push with a review refspec, tracking main", reviewRefspecTrackingMain, stackPush, "s1"},
        {"sidebar push with a review refspec, tracking main", reviewRefspecTrackingMain, sidebarPushToOrigin, "s1"},
        {"push of the checked-out branch to a mirror remote",
         [](World& w) {
             w.local.git({"config", "remote.origin.mirror", "true"});
             w.work("mine");
         },
         [](World& w) { return w.actor.push(false, false); }, "main"},
        {"sidebar push of a branch tracking origin, push.default=upstream, remote.pushDefault=fork", triangular,
         sidebarPushToFork, "s1", "not the remote it tracks"},
        {"stack push of a branch tracking origin, push.default=upstream, remote.pushDefault=fork", triangular,
         stackPush, "s1", "not the remote it tracks"},
        {"stack push to a fork that fetches main only", forkFetchingMainOnly, stackPush, "s1"},
        {"sidebar push to a fork that fetches main only", forkFetchingMainOnly, sidebarPushToFork, "s1"},
        {"stack push to a remote with only a URL", forkWithOnlyAURL, stackPush, "s1"},
        {"sidebar push to a remote with only a URL", forkWithOnlyAURL, sidebarPushToFork, "s1"},
        {"stack push again to a fork that fetches main only", pushedOnceMore(forkFetchingMainOnly), stackPush, "s1"},
        {"stack push again to a remote with only a URL", pushedOnceMore(forkWithOnlyAURL), stackPush, "s1"},
        {"stack push of a branch its remote holds, to a second push URL", s1OnOriginThenAMirror, stackPush, "s1"},
        {"stack push of a branch behind its remote, to a second push URL", s1BehindOriginThenAMirror, stackPush,
         "s1"},
        {"sidebar push of a branch its remote holds, to a second push URL", s1OnOriginThenAMirror,
         [](World& w) { return w.actor.pushSpecificBranch("s1", "origin", false, false); }, "s1"},
        {"push whose remote-tracking update a hook refuses", refusingRemoteTrackingUpdates,
         [](World& w) { return w.actor.push(false, false); }, "main"},
    };
    // Generated shapes: push refspecs (a pattern, HEAD alone, a short name on both sides, the matching ":"),
    // plain and forcing, set on the remote that each configuration pushes s1 to (its upstream's, its
    // pushRemote, remote.pushDefault), through each road naming s1. Plain git pushed s1 there once (the
    // matching refspec pushes only a branch the remote has, so that remote gets s1 first); then s1 moves on,
    // or, under a forcing refspec, is rewritten, which git force-pushes.
    struct PushRemote {
        const char* what;
        QString remote;
        QStringList configuration;  // "git config" arguments, none for the upstream's remote
    };
    const QList<PushRemote> pushRemotes{{"to its upstream's remote", "origin", {}},
                                        {"with branch.s1.pushRemote=fork", "fork", {"branch.s1.pushRemote", "fork"}},
                                        {"with remote.pushDefault=fork", "fork", {"remote.pushDefault", "fork"}}};
    struct Road {
        const char* what;
        std::function<bool(World&, const QString& remote)> push;
    };
    const QList<Road> roads{
        {"stack push", [=](World& w, const QString&) { return stackPush(w); }},
        {"sidebar push", [](World& w, const QString& remote) { return w.actor.pushSpecificBranch("s1", remote, false, false); }},
        {"push with options",
         [](World& w, const QString& remote) { return w.actor.pushWithOptions(remote, "s1", false, false, false); }}};
    int shape = 0;
    for (const QString refspec : {"refs/heads/s*:refs/heads/review/s*", "HEAD", "s1:for-review", ":"}) {
        for (const bool forcing : {false, true}) {
            const PushRemote& target = pushRemotes[shape % pushRemotes.size()];
            const Road& road = roads[(shape / pushRemotes.size() + shape) % roads.size()];
            ++shape;
            const QString configured = (forcing ? "+" : "") + refspec;
            rows.append(Row{
                .what = QStringLiteral("%1 %2, remote.%3.push=%4, s1 %5")
                            .arg(road.what, target.what, target.remote, configured,
                                 forcing ? "rewritten" : "moved on")
                            .toStdString(),
                .arrange =
                    [=](World& w) {
                        s1TrackingOrigin(w);
                        if (!target.configuration.isEmpty()) w.local.git(QStringList{"config"} + target.configuration);
                        if (refspec == u":") w.local.git({"push", "--quiet", target.remote, "s1"});
                        w.local.git({"config", "remote." + target.remote + ".push", configured});
                        w.local.checkout("s1");
                        w.local.git({"push", "--quiet"});
                        w.local.checkout("main");
                        if (forcing)
                            w.rewrite("s1");
                        else
                            w.workOn("s1", "more s1 work");
                    },
                .push = [=](World& w) { return road.push(w, target.remote); },
                .branch = "s1",
            });
        }
    }
    eachRowAtOnce(rows, [](const Row& row) {
        const auto w = std::make_unique<World>();
        const auto twin = std::make_unique<World>();
        row.arrange(*w);
        row.arrange(*twin);
        twin->local.checkout(row.branch);
        const bool twinPushed = twin->local.runGit({"push", "--quiet"}).exitCode == 0;

        const bool sent = pushAsTheRowSays(row.what.c_str(), [&] { return row.push(*w); }, row.refusal);
        EXPECT_EQ(w->subjectsHeld(), twin->subjectsHeld()) << row.what;
        if (row.refusal) {
            EXPECT_FALSE(twinPushed) << row.what << ": git itself pushed";
        }
        EXPECT_TRUE(row.refusal || sent) << row.what << ": a remote took work, so something was pushed";
    });
}

}  // namespace
