#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <random>

// Staging, unstaging and discarding carry a file's bytes from git to git whatever they are: each result is
// held against what plain git leaves in a twin repository, byte for byte.

namespace {

using Key = RepositoryActor::LineSelectionKey;

QByteArray indexBytes(const TempRepo& repo, const QString& path) {
    const TempRepo::GitRun show = repo.runGit({"show", ":" + path});
    EXPECT_EQ(show.exitCode, 0) << show.standardError.toStdString();
    return show.standardOutput;
}

// A repository whose file `f` was committed as `head`, staged as `staged` and left as `working`.
struct ByteFixture {
    const char* name;
    QByteArray head;
    QByteArray staged;
    QByteArray working;

    void writeInto(const TempRepo& repo) const {
        repo.commitFile("f", head, "base");
        repo.writeFile("f", staged);
        repo.stage({"f"});
        repo.writeFile("f", working);
    }
};

// Hunk `index` of git's own diff, cut from its bytes with the file's header lines in front: the patch
// plain git applies for "this hunk".
QByteArray hunkOfGitsDiff(const QByteArray& diff, qsizetype index) {
    QList<qsizetype> starts;
    for (qsizetype at = diff.startsWith("@@ ") ? 0 : diff.indexOf("\n@@ "); at >= 0; at = diff.indexOf("\n@@ ", at + 1))
        starts.append(at == 0 && diff.startsWith("@@ ") ? 0 : at + 1);
    if (index >= starts.size()) return {};
    const qsizetype end = index + 1 < starts.size() ? starts[index + 1] : diff.size();
    return diff.first(starts.first()) + diff.sliced(starts[index], end - starts[index]);
}

QByteArray gitsDiff(const TempRepo& repo, bool cached) {
    QStringList arguments{"diff", "--no-color", "--no-ext-diff", "--no-textconv", "-U3"};
    if (cached) arguments << "--cached";
    return repo.runGit(arguments + QStringList{"--", "f"}).standardOutput;
}

void gitApplies(const TempRepo& repo, const QStringList& options, const QByteArray& patch) {
    const TempRepo::GitRun apply = repo.runGit(QStringList{"apply"} + options, patch);
    ASSERT_EQ(apply.exitCode, 0) << apply.standardError.toStdString() << patch.toStdString();
}

QList<Key> changedKeys(const DiffHunk& hunk) {
    QList<Key> keys;
    for (const DiffLine& line : hunk.lines)
        if (line.kind != DiffLine::Kind::context) keys.append(Key(line));
    return keys;
}

void expectSameFile(const TempRepo& ours, const TempRepo& twin) {
    EXPECT_EQ(indexBytes(ours, "f"), indexBytes(twin, "f"));
    EXPECT_EQ(ours.readFile("f"), twin.readFile("f"));
}

const QByteArray latin1Head = "caf\xe9\nna\xefve\nstra\xdf" "e\n\xff\xfe\n";
const QByteArray latin1Working = "caf\xe9\nna\xefve!\nstra\xdf" "e\n\xff\xfe\nd\xe9j\xe0\n";

const ByteFixture textFixtures[] = {
    {"Latin-1", latin1Head, latin1Head, latin1Working},
    {"Latin-1 in two hunks", "\xe9\n1\n2\n3\n4\n5\n6\n7\n8\n\xe8\n", "\xe9\n1\n2\n3\n4\n5\n6\n7\n8\n\xe8\n",
     "\xe0\n1\n2\n3\n4\n5\n6\n7\n8\n\xe8\xe8\n"},
    {"CR LF", "a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\nd\r\n"},
    {"no final newline before", "a\nb\nc", "a\nb\nc", "a\nb\nc\nd\n"},
    {"no final newline after", "a\nb\nc\n", "a\nb\nc\n", "a\nB\nc"},
    {"no final newline on either side", "a\nb\nc", "a\nb\nc", "a\nb"},
    {"Latin-1, CR LF and no final newline", "\xe9\r\nx\r\n\xe8", "\xe9\r\nx\r\n\xe8", "\xe9\r\ny\r\n\xe8\xe8"},
};

}  // namespace

TEST(RepositoryActorPatchBytes, HunkActionsLeaveWhatGitLeavesWithItsOwnHunk) {
    enum class Action { stage, discard, unstage };
    for (const ByteFixture& fixture : textFixtures) {
        for (const Action action : {Action::stage, Action::discard, Action::unstage}) {
            SCOPED_TRACE(::testing::Message() << fixture.name << ", action " << int(action));
            // Unstaging works on a staged change: the working file is staged whole first, in both repositories.
            const bool unstaging = action == Action::unstage;
            TempRepo ours;
            TempRepo twin;
            for (const TempRepo* repo : {&ours, &twin}) {
                fixture.writeInto(*repo);
                if (unstaging) repo->stage({"f"});
            }
            const RepositoryActor actor = actorFor(ours);
            const FileChange file{.path = "f", .isStaged = unstaging};
            // Every hunk in turn, from the last, each time as shown anew and as git prints it anew.
            const qsizetype hunkCount = actor.loadWorkingCopyDiff(file, false, 3).size();
            ASSERT_GT(hunkCount, 0);
            for (qsizetype hunk = hunkCount - 1; hunk >= 0; --hunk) {
                SCOPED_TRACE(::testing::Message() << "hunk " << hunk);
                const QList<DiffHunk> shown = actor.loadWorkingCopyDiff(file, false, 3);
                ASSERT_GT(shown.size(), hunk);
                const QList<Key> keys = changedKeys(shown[hunk]);
                const QByteArray gitsHunk = hunkOfGitsDiff(gitsDiff(twin, unstaging), hunk);
                switch (action) {
                case Action::stage:
                    actor.stageSpecificLines("f", false, keys, 3);
                    gitApplies(twin, {"--cached"}, gitsHunk);
                    break;
                case Action::discard:
                    actor.discardSpecificLines("f", keys, 3);
                    gitApplies(twin, {"-R"}, gitsHunk);
                    break;
                case Action::unstage:
                    actor.unstageSpecificLines("f", keys, 3);
                    gitApplies(twin, {"-R", "--cached"}, gitsHunk);
                    break;
                }
                expectSameFile(ours, twin);
            }
        }
    }
}

TEST(RepositoryActorPatchBytes, DiscardingAStagedEntryLeavesWhatGitLeavesWithItsOwnPatch) {
    QList<ByteFixture> fixtures(std::begin(textFixtures), std::end(textFixtures));
    // A NUL makes the file binary to git: it shows no lines to choose from, and its staged entry goes back whole.
    fixtures.append({"NUL", QByteArray("a\0b\n\xe9", 5), QByteArray("a\0B\n\xe9\xe9", 6), QByteArray("a\0B\n\xe9\xe9!", 7)});
    for (const ByteFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        TempRepo ours;
        TempRepo twin;
        for (const TempRepo* repo : {&ours, &twin}) {
            ByteFixture staged = fixture;
            staged.staged = fixture.working;  // the whole change staged, with edits made on top of it
            staged.writeInto(*repo);
        }
        const RepositoryActor actor = actorFor(ours);
        if (QByteArrayView(fixture.head).contains('\0')) {
            EXPECT_TRUE(actor.loadWorkingCopyDiff(FileChange{.path = "f", .isStaged = true}, false, 3).isEmpty());
        }

        actor.discardStagedChanges("f", std::nullopt);
        const QByteArray gitsPatch = twin.runGit({"diff", "--cached", "--binary", "--no-color", "--", "f"}).standardOutput;
        gitApplies(twin, {"-R", "--cached"}, gitsPatch);
        gitApplies(twin, {"-R"}, gitsPatch);
        expectSameFile(ours, twin);
        EXPECT_EQ(indexBytes(ours, "f"), fixture.head);
    }
}

TEST(RepositoryActorPatchBytes, DiscardingARemovedLineBeforeAChangedLastLineRestoresItInPlace) {
    // The last line of the working file lost its newline, so git shows it removed and added again.
    TempRepo repo;
    repo.commitFile("f", "a\nb\nc", "base");
    repo.writeFile("f", "a\nb");
    const RepositoryActor actor = actorFor(repo);
    QList<Key> removedC;
    for (const DiffHunk& hunk : actor.loadWorkingCopyDiff(FileChange{.path = "f"}, false, 3))
        for (const DiffLine& line : hunk.lines)
            if (line.kind == DiffLine::Kind::deletion && line.content == "c") removedC.append(Key(line));
    ASSERT_EQ(removedC.size(), 1);

    actor.discardSpecificLines("f", removedC, 3);
    EXPECT_EQ(repo.readFile("f"), "a\nb\nc");
}

// ---- a property over generated files and choices

namespace {

// What choosing `chosen` of a one-hunk diff leaves: a forward choice (staging) is made on the old side,
// keeping its context and unchosen deletions and taking in the chosen additions; a reverse one
// (discarding) on the new side, keeping its context and unchosen additions and bringing the chosen
// deletions back. Lines stand in the diff's order, except that a last line whose only change is its final
// newline is one line of the file, its deletion and addition standing together. Every line but the last
// ends with its line break; the last keeps the ending it has on its own side.
QByteArray chosenResult(const DiffHunk& hunk, const QSet<QUuid>& chosen, bool reverse) {
    using Kind = DiffLine::Kind;
    const QList<DiffLine>& lines = hunk.lines;
    qsizetype lastOld = -1;
    qsizetype lastNew = -1;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (lines[index].kind != Kind::addition) lastOld = index;
        if (lines[index].kind != Kind::deletion) lastNew = index;
    }
    const auto lacksNewline = [&](qsizetype index) {
        return (lines[index].kind != Kind::addition && index == lastOld && hunk.oldHasNoNewlineAtEnd) ||
               (lines[index].kind != Kind::deletion && index == lastNew && hunk.newHasNoNewlineAtEnd);
    };
    // The order: the deletions and the additions each keep theirs; a pair of one last line stands together,
    // what comes before it on either side first.
    qsizetype lastRun = lines.size();
    while (lastRun > 0 && lines[lastRun - 1].kind != Kind::context) --lastRun;
    const auto sameText = [&](qsizetype one, qsizetype other) {
        return hunk.bytesOf(lines[one]) == hunk.bytesOf(lines[other]) &&
               lines[one].endsWithCarriageReturn == lines[other].endsWithCarriageReturn;
    };
    qsizetype pairedDeletion = -1;
    qsizetype pairedAddition = -1;
    for (const qsizetype end : {lastOld, lastNew}) {
        if (pairedDeletion >= 0 || end < lastRun || lines[end].kind == Kind::context || !lacksNewline(end)) continue;
        for (qsizetype other = lastRun; other < lines.size(); ++other) {
            if (lines[other].kind == lines[end].kind || lacksNewline(other) || !sameText(end, other)) continue;
            pairedDeletion = lines[end].kind == Kind::deletion ? end : other;
            pairedAddition = lines[end].kind == Kind::deletion ? other : end;
            break;
        }
    }
    QList<qsizetype> order;
    for (qsizetype index = 0; index < lastRun; ++index) order.append(index);
    QList<qsizetype> before;
    QList<qsizetype> after;
    for (const Kind kind : {Kind::deletion, Kind::addition})
        for (qsizetype index = lastRun; index < lines.size(); ++index) {
            if (lines[index].kind != kind || index == pairedDeletion || index == pairedAddition) continue;
            const qsizetype pairedOne = kind == Kind::deletion ? pairedDeletion : pairedAddition;
            (pairedOne >= 0 && index < pairedOne ? before : after).append(index);
        }
    order += before;
    if (pairedDeletion >= 0) order << pairedDeletion << pairedAddition;
    order += after;
    QList<qsizetype> kept;
    for (const qsizetype index : order) {
        const DiffLine& line = lines[index];
        const bool isChosen = chosen.contains(line.id);
        const bool keeps = line.kind == Kind::context ||
                           (line.kind == Kind::addition && isChosen != reverse) ||
                           (line.kind == Kind::deletion && isChosen == reverse);
        if (keeps) kept.append(index);
    }
    QByteArray result;
    for (qsizetype at = 0; at < kept.size(); ++at) {
        const DiffLine& line = lines[kept[at]];
        result += hunk.bytesOf(line);
        if (line.endsWithCarriageReturn) result += '\r';
        if (at + 1 < kept.size() || !lacksNewline(kept[at])) result += '\n';
    }
    return result;
}

// A small file of lines drawn from a few texts, so lines repeat, in bytes of every kind but the NUL
// (a NUL makes the file binary) and the line feed (which ends lines).
QByteArray generatedFile(std::mt19937& random, const QList<QByteArray>& lines) {
    QByteArray file;
    for (const QByteArray& line : lines) file += line + '\n';
    if (!file.isEmpty() && random() % 2) file.chop(1);
    return file;
}

QByteArray generatedLine(std::mt19937& random) {
    static const QByteArray pieces[] = {"a", "b", "\xe9", "\xff", "\x80", "\r", " ", "\t", "\x7f", "\x01", "\xc3\xa9"};
    QByteArray line;
    for (int length = int(random() % 3); length > 0; --length) line += pieces[random() % std::size(pieces)];
    return line;
}

}  // namespace

TEST(RepositoryActorPatchBytes, ChosenLinesOfGeneratedFilesLeaveWhatTheChoiceMeans) {
    std::mt19937 random(20261219);
    const TempRepo repo;
    repo.commitFile("other", "o\n", "base");
    const RepositoryActor actor = actorFor(repo);
    constexpr int context = 1000;  // the whole file in one hunk
    int tried = 0;
    for (int round = 0; round < 400 && tried < 60; ++round) {
        QList<QByteArray> oldLines;
        for (int count = int(random() % 6); count > 0; --count) oldLines.append(generatedLine(random));
        QList<QByteArray> newLines = oldLines;
        for (int edits = 1 + int(random() % 3); edits > 0; --edits) {
            const qsizetype at = newLines.isEmpty() ? 0 : qsizetype(random() % (newLines.size() + 1));
            if (random() % 2 || at == newLines.size()) newLines.insert(at, generatedLine(random));
            else newLines.removeAt(at);
        }
        const QByteArray oldFile = generatedFile(random, oldLines);
        const QByteArray newFile = generatedFile(random, newLines);
        const bool reverse = random() % 2;
        repo.writeFile("f", oldFile);
        repo.stage({"f"});
        repo.writeFile("f", newFile);
        const QList<DiffHunk> hunks = GitParsers::parseUnifiedDiff(
            repo.runGit({"diff", "--no-color", "-U" + QString::number(context), "--", "f"}).standardOutput, false);
        if (hunks.size() != 1) continue;
        QSet<QUuid> chosen;
        QList<Key> keys;
        for (const DiffLine& line : hunks[0].lines)
            if (line.kind != DiffLine::Kind::context && random() % 2) {
                chosen.insert(line.id);
                keys.append(Key(line));
            }
        if (keys.isEmpty()) continue;
        ++tried;
        SCOPED_TRACE(::testing::Message() << "old " << oldFile.toPercentEncoding().toStdString() << ", new "
                                          << newFile.toPercentEncoding().toStdString() << (reverse ? ", discard" : ", stage")
                                          << ", " << keys.size() << " lines");
        const QByteArray expected = chosenResult(hunks[0], chosen, reverse);
        if (reverse) {
            actor.discardSpecificLines("f", keys, context);
            EXPECT_EQ(repo.readFile("f").toPercentEncoding(), expected.toPercentEncoding());
            EXPECT_EQ(indexBytes(repo, "f"), oldFile);
        } else {
            actor.stageSpecificLines("f", false, keys, context);
            EXPECT_EQ(indexBytes(repo, "f").toPercentEncoding(), expected.toPercentEncoding());
            EXPECT_EQ(repo.readFile("f"), newFile);
        }
    }
    EXPECT_GE(tried, 40);
}
