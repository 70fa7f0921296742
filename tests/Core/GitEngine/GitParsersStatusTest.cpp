/*
 * Checks the parsers for git's NUL-separated output: status in porcelain v2, numstat counts, and
 * name-status lists joined with those counts. Hand-written records cover field rules and broken
 * input, then real repositories check awkward names, renames, conflicts and submodules. Parsed
 * FileChange values carry a fresh id and can't be compared directly, so entriesOf reduces them to
 * Entry values, which can be compared and printed. The real-git tests depend on the order of
 * writing, staging and committing, since that decides which side of a change is staged.
 */
#include "Core/GitEngine/GitParsers+Status.h"

#include "support/TempRepo.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// "-z" output written readably: "|" stands for the NUL that ends each record.
QString records(const char* text) { return QString::fromUtf8(text).replace(u'|', QChar(u'\0')); }

// -uall lists untracked files one by one instead of naming just their folder, and --branch adds
// the "# branch." header records. The output is passed on untrimmed, as NULs and blanks at the end
// of a name belong to the data.
QString statusOf(const TempRepo& repo) {
    return QString::fromUtf8(repo.runGit({"status", "--porcelain=v2", "--branch", "-z", "-uall"}).standardOutput);
}

QString outputOf(const TempRepo& repo, const QStringList& arguments) {
    return QString::fromUtf8(repo.runGit(arguments).standardOutput);
}

// The part of a FileChange that a test can predict. It leaves out the id, which differs with every
// parse, and the line counts, which the tests check on their own.
struct Entry {
    QString path;
    std::optional<QString> oldPath;
    FileStatus status;
    bool isStaged;
    // The default lets most expected entries leave the flag out.
    bool isBinaryImage = false;

    bool operator==(const Entry&) const = default;
};

// Lets GoogleTest print a readable entry when a comparison fails. It is found through the
// namespace of Entry, so it has to stay in the same one.
std::ostream& operator<<(std::ostream& stream, const Entry& entry) {
    return stream << rawValue(entry.status).toStdString() << (entry.isStaged ? " staged " : " unstaged ") << '"'
                  << entry.path.toStdString() << '"' << (entry.oldPath ? " from " + entry.oldPath->toStdString() : "")
                  << (entry.isBinaryImage ? " image" : "");
}

// Keeps the parser's order, so comparing two lists also checks the order of their entries.
QList<Entry> entriesOf(const QList<FileChange>& files) {
    QList<Entry> entries;
    for (const FileChange& file : files)
        entries.append({file.path, file.oldPath, file.status, file.isStaged, file.isBinaryImage});
    return entries;
}

// The middle of a status record for a changed file: three file modes, then two object hashes. The
// case texts add the kind, the two status letters and the submodule field before it, and the path
// after it.
const char* const kOids = "100644 100644 100644 1111111111111111111111111111111111111111 "
                          "2222222222222222222222222222222222222222";

}  // namespace

TEST(StatusParser, ReadsTheBranchHeaders) {
    struct Case {
        const char* output;
        const char* branch;
        std::optional<QString> upstream;
        int ahead;
        int behind;
    };
    // Without a branch.head record the branch is "HEAD". "+3" alone is one field short, so both
    // counts stay 0, while "+x -2" loses just the bad one. In the last case the 20-digit number
    // fits no int and reads as 0; -2147483648 has no positive int counterpart, so behind stops at
    // 2147483647.
    const Case cases[] = {
        {"", "HEAD", std::nullopt, 0, 0},
        {"# branch.oid abc|# branch.head main|", "main", std::nullopt, 0, 0},
        {"# branch.head (detached)|", "Detached HEAD", std::nullopt, 0, 0},
        {"# branch.head feature/x|# branch.upstream origin/feature/x|# branch.ab +3 -2|", "feature/x",
         "origin/feature/x", 3, 2},
        {"# branch.head main|# branch.ab +3|", "main", std::nullopt, 0, 0},
        {"# branch.ab   +7    -1  |", "HEAD", std::nullopt, 7, 1},
        {"# branch.ab +x -2|", "HEAD", std::nullopt, 0, 2},
        {"# branch.ab +99999999999999999999 -2147483648|", "HEAD", std::nullopt, 0, 2147483647},
    };
    for (const Case& c : cases) {
        const ParsedStatusSnapshot snapshot = GitParsers::parseStatusPorcelainV2(records(c.output));
        EXPECT_EQ(snapshot.currentBranch, c.branch) << c.output;
        EXPECT_EQ(snapshot.upstream, c.upstream) << c.output;
        EXPECT_EQ(snapshot.ahead, c.ahead) << c.output;
        EXPECT_EQ(snapshot.behind, c.behind) << c.output;
        EXPECT_TRUE(snapshot.files.isEmpty()) << c.output;
    }
}

// The two letters after the kind stand for the index and the working tree, with "." for no change.
// A file changed in both gives two entries, the staged one first.
TEST(StatusParser, ReadsEachEntryKind) {
    const QString oids = QString::fromLatin1(kOids);
    struct Case {
        QString output;
        QList<Entry> entries;
    };
    // "MM" on src/main.c gives a staged and an unstaged entry, and "RM" repeats the old path in
    // both of its entries. A copy ("C") is reported as renamed and a type change ("T") as
    // modified. The image flag follows the file extension in any letter case, but a conflicted
    // art.png gives one unstaged entry without it.
    const QList<Case> cases = {
        {"1 MM N... " + oids + " src/main.c|",
         {{"src/main.c", {}, FileStatus::modified, true}, {"src/main.c", {}, FileStatus::modified, false}}},
        {"1 .D N... " + oids + " gone.txt|", {{"gone.txt", {}, FileStatus::deleted, false}}},
        {"1 A. N... " + oids + " new.txt|", {{"new.txt", {}, FileStatus::added, true}}},
        {"1 T. N... " + oids + " link|", {{"link", {}, FileStatus::modified, true}}},
        {"1 .M N... " + oids + " with  two blanks .txt|", {{"with  two blanks .txt", {}, FileStatus::modified, false}}},
        {"1 .M S.M. " + oids + " vendor/lib|", {{"vendor/lib", {}, FileStatus::modified, false}}},
        {"2 RM N... " + oids + " R90 docs/new name.md|docs/old name.md|",
         {{"docs/new name.md", "docs/old name.md", FileStatus::renamed, true},
          {"docs/new name.md", "docs/old name.md", FileStatus::modified, false}}},
        {"2 C. N... " + oids + " C75 copy.png|orig.png|", {{"copy.png", "orig.png", FileStatus::renamed, true, true}}},
        {"u UU N... 100644 100644 100644 100644 1111111111111111111111111111111111111111 "
         "2222222222222222222222222222222222222222 3333333333333333333333333333333333333333 art.png|",
         {{"art.png", {}, FileStatus::conflicted, false, false}}},
        {"? Logo.PNG|? notes.txt|? .hidden/photo.JpEg|",
         {{"Logo.PNG", {}, FileStatus::untracked, false, true},
          {"notes.txt", {}, FileStatus::untracked, false, false},
          {".hidden/photo.JpEg", {}, FileStatus::untracked, false, true}}},
        // Too few fields, unknown kinds and ignored files give nothing.
        {"1 M. N... 100644 100644 a b|! build/out.o|x unknown|", {}},
        // A malformed rename record still owns the record after it, which is never read as an entry.
        {"2 R. N... short|? not-a-file|? real.txt|", {{"real.txt", {}, FileStatus::untracked, false}}},
        // A last record without its NUL still counts.
        {"? last.txt", {{"last.txt", {}, FileStatus::untracked, false}}},
    };
    for (const Case& c : cases) {
        const QList<FileChange> files = GitParsers::parseStatusPorcelainV2(records(c.output.toUtf8().constData())).files;
        EXPECT_EQ(entriesOf(files), c.entries) << c.output.toStdString();
        for (const FileChange& file : files) {
            // Status output has no line counts or hunks, so these fields must still be at their
            // empty values.
            EXPECT_EQ(file.additions, 0);
            EXPECT_EQ(file.deletions, 0);
            EXPECT_TRUE(file.hunks.isEmpty());
        }
    }
}

// The same text parsed twice gives different ids, and as equality of FileChange includes the id,
// the two values differ too.
TEST(StatusParser, GivesEveryEntryAFreshIdentity) {
    const QString output = records("? a.txt|");
    const FileChange first = GitParsers::parseStatusPorcelainV2(output).files.value(0);
    const FileChange second = GitParsers::parseStatusPorcelainV2(output).files.value(0);
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);
}

TEST(NumstatParser, ReadsCountsUnderThePathAfterTheChange) {
    const QHash<QString, NumstatCounts> counts = GitParsers::parseNumstat(records(
        "3\t1\tsrc/a.c|"
        "-\t-\tassets/logo.png|"
        "5\t2\t|docs/old name.md|docs/new\tname.md|"  // a rename: both paths follow as records
        "x\t7\tweird.txt|"                            // a count that is no number is 0
        "1\t1\tsrc/a.c|"                              // a later record for the same path wins
        "9\tbroken|"                                  // too few fields: skipped
        "4\t4\tpath\twith\ttabs.txt|"));
    // Seven changes leave five entries: the second src/a.c replaces 3 and 1 with 1 and 1, and
    // "broken" is dropped. The rename has nothing after its second tab, so the next two records
    // are its paths, and its counts are stored under the new one. Just the first two tabs of a
    // record separate fields, so later ones stay in the path.
    const QHash<QString, NumstatCounts> expected{
        {"src/a.c", {1, 1}},     {"assets/logo.png", {0, 0}},        {"docs/new\tname.md", {5, 2}},
        {"weird.txt", {0, 7}},   {"path\twith\ttabs.txt", {4, 4}},
    };
    EXPECT_EQ(counts, expected);
}

// Counts are looked up by the path after the change. Entries from a commit are marked as staged,
// since no working tree is involved.
TEST(ChangedFilesParser, JoinsNameStatusWithCounts) {
    const QList<FileChange> files = GitParsers::parseCommitChangedFiles(
        records("0123456789abcdef0123456789abcdef01234567|"  // a commit id line is no status
                "M|src/a.c|R087|old dir/b.txt|new dir/b.txt|C100|orig.png|copy.png|A|fresh.txt|D|gone.txt|T|link|"),
        records("2\t1\tsrc/a.c|4\t0\t|old dir/b.txt|new dir/b.txt|"));
    const QList<Entry> expected = {
        {"src/a.c", {}, FileStatus::modified, true},
        {"new dir/b.txt", "old dir/b.txt", FileStatus::renamed, true},
        {"copy.png", "orig.png", FileStatus::renamed, true, true},
        {"fresh.txt", {}, FileStatus::added, true},
        {"gone.txt", {}, FileStatus::deleted, true},
        {"link", {}, FileStatus::modified, true},
    };
    EXPECT_EQ(entriesOf(files), expected);
    // The comparison above does not stop the test, so the size is asserted before the list is
    // indexed.
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(std::pair(files[0].additions, files[0].deletions), std::pair(2, 1));
    // The counts "4 0" belong to the rename and are found under "new dir/b.txt".
    EXPECT_EQ(std::pair(files[1].additions, files[1].deletions), std::pair(4, 0));
    // fresh.txt has no numstat record, which gives 0 and 0 and not an error.
    EXPECT_EQ(std::pair(files[3].additions, files[3].deletions), std::pair(0, 0));
}

// Runs the parsers on each prefix of their input, from empty to complete, so the text breaks off
// once at every possible place, such as between the two paths of a rename. The results are not
// checked; reaching the end without a crash is the test.
TEST(ChangeParsers, SurviveEveryCutOfTheirInput) {
    const QString oids = QString::fromLatin1(kOids);
    const QString status = records(("# branch.head main|# branch.ab +1 -2|2 RM N... " + oids +
                                    " R90 new|old|u UU N... 1 2 3 4 a b c x|? u|").toUtf8().constData());
    const QString numstat = records("1\t2\ta|3\t4\t|o|n|");
    const QString nameStatus = records("R100|o|n|M|a|");
    // The view ends at length while the text behind it goes on, so a parser must go by the view's
    // size and can't count on a NUL there.
    for (qsizetype length = 0; length <= status.size(); ++length)
        GitParsers::parseStatusPorcelainV2(QStringView(status).first(length));
    for (qsizetype length = 0; length <= numstat.size(); ++length)
        GitParsers::parseNumstat(QStringView(numstat).first(length));
    // Just the name-status text is cut here; the counts stay complete.
    for (qsizetype length = 0; length <= nameStatus.size(); ++length)
        GitParsers::parseCommitChangedFiles(QStringView(nameStatus).first(length), numstat);
}

// ---- real git output

namespace {

// Names that git C-quotes in its plain output; read in the "-z" form they must come back exactly.
const QStringList kAwkwardNames = {
    "plain.txt", "with space.txt", "trailing space ", "tab\there.txt", "new\nline.txt",
    "quote\"d.txt", "back\\slash.txt", QString::fromUtf8("ünïcødé ✓.txt"), "-dash.txt", "cr\rname.txt",
};

}  // namespace

// Takes the same awkward names through status, numstat and a commit listing. With -z git writes
// paths unquoted, so each must come back character for character.
TEST(ChangeParsersOnRealGit, ReadAwkwardFileNamesExactly) {
    TempRepo repo;
    for (const QString& name : kAwkwardNames) repo.writeFile(name, "one\ntwo\n");
    repo.stageAll();
    repo.commit("names");
    for (const QString& name : kAwkwardNames) {
        // Against the committed "one", "two" this changes the second line and adds a third, which
        // git counts as 2 additions and 1 deletion.
        repo.writeFile(name, "one\nTWO\nthree\n");
        repo.writeFile("new " + name, "x\n");
    }

    const ParsedStatusSnapshot snapshot = GitParsers::parseStatusPorcelainV2(statusOf(repo));
    QList<Entry> expected;
    for (const QString& name : kAwkwardNames) expected.append({name, {}, FileStatus::modified, false});
    for (const QString& name : kAwkwardNames) expected.append({"new " + name, {}, FileStatus::untracked, false});
    // Git lists paths in its own order, not in that of kAwkwardNames, so both sides are sorted by
    // status and then path before they are compared.
    auto sorted = [](QList<Entry> entries) {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::pair(a.status, a.path) < std::pair(b.status, b.path);
        });
        return entries;
    };
    EXPECT_EQ(sorted(entriesOf(snapshot.files)), sorted(expected));
    EXPECT_EQ(snapshot.currentBranch, "main");

    const QHash<QString, NumstatCounts> counts =
        GitParsers::parseNumstat(outputOf(repo, {"diff", "--numstat", "-z", "--no-color"}));
    // Untracked files are no part of git diff, so the "new " files must not appear among the
    // counts.
    ASSERT_EQ(counts.size(), kAwkwardNames.size());
    for (const QString& name : kAwkwardNames) EXPECT_EQ(counts.value(name), (NumstatCounts{2, 1})) << name.toStdString();

    // Every path read names the real file in a later "-- <path>".
    for (const FileChange& file : snapshot.files) repo.git({"add", "--", file.path});
    repo.commit("changes");
    // Both listings describe the same commit, one with the statuses and one with the counts, and
    // the parser joins them by path. --no-commit-id leaves out the id line that diff-tree would
    // otherwise print first.
    const QList<FileChange> committed = GitParsers::parseCommitChangedFiles(
        outputOf(repo, {"diff-tree", "--no-commit-id", "--name-status", "-r", "--root", "-z", "HEAD"}),
        outputOf(repo, {"diff-tree", "--no-commit-id", "--numstat", "-r", "--root", "-z", "HEAD"}));
    QList<Entry> expectedCommitted;
    for (const QString& name : kAwkwardNames) {
        expectedCommitted.append({name, {}, FileStatus::modified, true});
        expectedCommitted.append({"new " + name, {}, FileStatus::added, true});
    }
    EXPECT_EQ(sorted(entriesOf(committed)), sorted(expectedCommitted));
    // An added file holds the single line "x", which makes 1 and 0; a changed one has the 2 and 1
    // from its rewrite.
    for (const FileChange& file : committed)
        EXPECT_EQ(std::pair(file.additions, file.deletions),
                  file.status == FileStatus::added ? std::pair(1, 0) : std::pair(2, 1))
            << file.path.toStdString();
}

TEST(ChangeParsersOnRealGit, ReadRenamesWithTheirCounts) {
    TempRepo repo;
    repo.commitFile("a.txt", "1\n2\n3\n4\n5\n6\n7\n8\n", "a");
    // git mv does not create the target folder, so it has to exist first.
    QDir(repo.path()).mkpath("b dir");
    repo.git({"mv", "a.txt", "b dir/b.txt"});
    // The move is already staged with the old text, so this ninth line is a change in the working
    // tree alone. Status then shows one path twice: a staged rename and an unstaged modification.
    repo.writeFile("b dir/b.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n");

    const ParsedStatusSnapshot snapshot = GitParsers::parseStatusPorcelainV2(statusOf(repo));
    const QList<Entry> expected = {{"b dir/b.txt", "a.txt", FileStatus::renamed, true},
                                   {"b dir/b.txt", "a.txt", FileStatus::modified, false}};
    EXPECT_EQ(entriesOf(snapshot.files), expected);
    const auto staged = GitParsers::parseNumstat(outputOf(repo, {"diff", "--cached", "-M", "--numstat", "-z"}));
    // The index holds a pure move, so its counts are 0 and 0; the added line shows up in the
    // unstaged diff below.
    EXPECT_EQ(staged, (QHash<QString, NumstatCounts>{{"b dir/b.txt", {0, 0}}}));
    const auto unstaged = GitParsers::parseNumstat(outputOf(repo, {"diff", "--numstat", "-z"}));
    EXPECT_EQ(unstaged, (QHash<QString, NumstatCounts>{{"b dir/b.txt", {1, 0}}}));

    repo.stageAll();
    repo.commit("move");
    const QList<FileChange> committed = GitParsers::parseCommitChangedFiles(
        outputOf(repo, {"diff-tree", "--no-commit-id", "-M", "--name-status", "-r", "--root", "-z", "HEAD"}),
        outputOf(repo, {"diff-tree", "--no-commit-id", "-M", "--numstat", "-r", "--root", "-z", "HEAD"}));
    ASSERT_EQ(entriesOf(committed), (QList<Entry>{{"b dir/b.txt", "a.txt", FileStatus::renamed, true}}));
    // Once committed, the move and the added line are one change: still a rename, as eight of the
    // nine lines match, now with 1 addition.
    EXPECT_EQ(std::pair(committed[0].additions, committed[0].deletions), std::pair(1, 0));

    // A stash with an untracked file lists it with the tracked change.
    repo.writeFile("b dir/b.txt", "changed\n");
    repo.writeFile("loose.gif", "GIF89a\n");
    repo.git({"stash", "push", "--include-untracked"});
    const QList<FileChange> stashed = GitParsers::parseCommitChangedFiles(
        outputOf(repo, {"stash", "show", "--include-untracked", "--name-status", "-z", "stash@{0}"}),
        outputOf(repo, {"stash", "show", "--include-untracked", "--numstat", "-z", "stash@{0}"}));
    // Entries from a stash are marked as staged like those of a commit. loose.gif counts as an
    // image by its name, as the parser gets no file contents.
    const QList<Entry> expectedStash = {{"b dir/b.txt", {}, FileStatus::modified, true},
                                        {"loose.gif", {}, FileStatus::added, true, true}};
    auto sorted = entriesOf(stashed);
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    EXPECT_EQ(sorted, expectedStash);
}

TEST(ChangeParsersOnRealGit, ReadConflictsSubmodulesAndBranchState) {
    TempRepo library;
    library.commitFile("lib.c", "int f;\n", "lib");

    TempRepo repo;
    repo.commitFile("c.txt", "base\n", "base");
    // Git may refuse to clone a submodule from a local path unless the file protocol is allowed,
    // so the setting is passed for this one command.
    repo.git({"-c", "protocol.file.allow=always", "submodule", "--quiet", "add", library.path(), "vendor/lib"});
    repo.commit("add submodule");
    repo.createBranch("side");
    repo.checkout("side");
    repo.commitFile("c.txt", "side\n", "side change");
    repo.checkout("main");
    repo.commitFile("c.txt", "main\n", "main change");
    repo.commitFile("d.txt", "d\n", "more");
    // The upstream is a local branch, so no remote is needed. Since the two parted, main has
    // gained "main change" and "more" and side has gained "side change", which gives ahead 2 and
    // behind 1.
    repo.git({"branch", "--set-upstream-to=side"});

    // Branch state: two commits here, one there.
    ParsedStatusSnapshot snapshot = GitParsers::parseStatusPorcelainV2(statusOf(repo));
    EXPECT_EQ(snapshot.currentBranch, "main");
    EXPECT_EQ(snapshot.upstream, "side");
    EXPECT_EQ(snapshot.ahead, 2);
    EXPECT_EQ(snapshot.behind, 1);
    EXPECT_TRUE(snapshot.files.isEmpty());

    // Both sides changed the same line: one conflicted entry. A changed submodule is a modified path.
    EXPECT_NE(repo.runGit({"merge", "side"}).exitCode, 0);
    repo.writeFile("vendor/lib/lib.c", "int g;\n");
    snapshot = GitParsers::parseStatusPorcelainV2(statusOf(repo));
    // vendor/lib comes before c.txt because git prints ordinary changes ahead of unmerged files.
    // The edit inside the submodule shows as one unstaged change of its folder, not as lib.c.
    EXPECT_EQ(entriesOf(snapshot.files), (QList<Entry>{{"vendor/lib", {}, FileStatus::modified, false},
                                                       {"c.txt", {}, FileStatus::conflicted, false}}));
    repo.git({"merge", "--abort"});

    // A detached HEAD has no upstream, so git leaves that header out and the field must be
    // nullopt, not the "side" read earlier.
    repo.git({"checkout", "--quiet", "--detach", "HEAD~1"});
    snapshot = GitParsers::parseStatusPorcelainV2(statusOf(repo));
    EXPECT_EQ(snapshot.currentBranch, "Detached HEAD");
    EXPECT_FALSE(snapshot.upstream.has_value());
}

// Before the first commit there is no HEAD commit to compare with, yet git still names the branch.
// The file is staged with one line and then grows, so it is listed as added in the index and
// modified in the working tree.
TEST(ChangeParsersOnRealGit, ReadARepositoryWithoutCommits) {
    TempRepo repo;
    repo.writeFile("first.txt", "1\n");
    repo.stage({"first.txt"});
    repo.writeFile("first.txt", "1\n2\n");
    const ParsedStatusSnapshot snapshot = GitParsers::parseStatusPorcelainV2(statusOf(repo));
    EXPECT_EQ(snapshot.currentBranch, "main");
    EXPECT_EQ(entriesOf(snapshot.files), (QList<Entry>{{"first.txt", {}, FileStatus::added, true},
                                                       {"first.txt", {}, FileStatus::modified, false}}));
}
