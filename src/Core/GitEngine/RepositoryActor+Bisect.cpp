#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitDirectoryFiles.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitRunPool.h"
#include "Core/GitEngine/OutcomeJudgedByState.h"
#include "Core/GitEngine/RepositoryActor.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isBlank(QStringView line) {
    // Only spaces and tabs count: a carriage return left by a CR LF line is content that is kept.
    for (const QChar character : line)
        if (character != u'\t' && character.category() != QChar::Separator_Space) return false;
    return true;
}

// The lines of a bisect log that hold more than blanks, unchanged, in file order.
QStringList bisectLogLines(const QString& log) {
    QStringList lines;
    for (const QStringView line : QStringView(log).split(u'\n'))
        if (!isBlank(line)) lines.append(line.toString());
    return lines;
}

}  // namespace

BisectState RepositoryActor::detectBisectState(const QString& lastMessage) const {
    const QDir gitDirectory(resolveGitDirURL());
    if (!QFileInfo::exists(gitDirectory.filePath(QStringLiteral("BISECT_START")))) return BisectState::inactive();

    // The commit under test is read while the log file is, and a git that cannot start leaves it unknown.
    // Signature lines (log.showSignature) and another output encoding would corrupt the two fields.
    auto headRead = GitRunPool::start([this] {
        GitRunOptions options;
        options.allowNonZeroExit = true;
        try {
            return git({"log", "--no-show-signature", "--encoding=UTF-8", "-1",
                        QStringLiteral("--format=%H") + GitOutputText::fieldSeparator + QStringLiteral("%s")},
                       options)
                .stdout;
        } catch (const GitCLIError&) {
            return QString();
        }
    });
    const auto log = GitDirectoryFiles::readUTF8Text(gitDirectory.filePath(QStringLiteral("BISECT_LOG")));
    const QStringList logLines = bisectLogLines(log.value_or(QString()));
    const QString head = headRead.result().trimmed();
    const QList<QStringView> fields = GitOutputText::fields(head);

    BisectState state;
    state.isActive = true;
    state.currentSHA = fields.value(0).toString();
    state.currentSubject = fields.value(1).toString();
    state.logLines = logLines;
    state.lastMessage = lastMessage;
    return state;
}

namespace {

QString combinedOutput(const GitCLIResult& result) {
    return (result.stdout + u'\n' + result.stderr).trimmed();
}

// The commit `name` ("HEAD", "BISECT_EXPECTED_REV") names now; empty when none.
QString commitNamed(const RepositoryActor& actor, const QString& name) {
    return actor.cli()
        .run({"rev-parse", "--verify", "--quiet", name}, actor.repositoryURL(), {.allowNonZeroExit = true})
        .stdout.trimmed();
}

// Runs a bisect step that may check out the next commit to test, judged by whether it did: git names that
// commit in BISECT_EXPECTED_REV before it checks it out, so a step that moved on has a new one there and
// HEAD at it. A step that ends the search checks nothing out and fails only for its own reasons. Git checks
// the commit out by its bare hash, which switches to a branch named like it instead: the commit is then
// checked out as that commit.
Judged<QString> runBisectStep(const RepositoryActor& actor, const QStringList& arguments) {
    const QString expectedBefore = commitNamed(actor, QStringLiteral("BISECT_EXPECTED_REV"));
    const auto judged = runJudgedByState(actor, arguments, [&actor, &expectedBefore] {
        const QString expected = commitNamed(actor, QStringLiteral("BISECT_EXPECTED_REV"));
        return !expected.isEmpty() && expected != expectedBefore && commitNamed(actor, QStringLiteral("HEAD")) == expected;
    });
    const QString expected = commitNamed(actor, QStringLiteral("BISECT_EXPECTED_REV"));
    if (!expected.isEmpty() && expected != expectedBefore && actor.readHeadPosition().branchName == expected)
        return {combinedOutput(judged.value), actor.checkoutCommit(expected)};
    return {combinedOutput(judged.value), judged.hookWarning};
}

// Ends the session where HEAD already is where it began: git ends a session only after its own checkout back
// succeeded, and this one has nothing left to change, so the hook, which had its run with the checkout that
// got there, is not run again.
void endSessionInPlace(const RepositoryActor& actor) {
    actor.cli().run({"-c", "core.hooksPath=/dev/null", "bisect", "reset"}, actor.repositoryURL());
}

}  // namespace

Judged<QString> RepositoryActor::bisectStart(const QString& badRef, const QString& goodRef) const {
    // `git bisect start` takes no "--end-of-options", so the refs reach it as the hashes they name.
    const QString bad = resolveBisectRef(badRef);
    const QString good = resolveBisectRef(goodRef);
    // In steps: a start given both commits ends the session it began when its own checkout fails, also when
    // only the post-checkout hook after it did. Marked one by one, the session stays, judged as any step.
    git({"bisect", "start"});
    try {
        git({"bisect", "bad", bad});
        return runBisectStep(*this, {"bisect", "good", good});
    } catch (const GitCLIError&) {
        // Refused (the bad commit marked good too, say): no session is left half begun.
        try {
            bisectReset();
        } catch (const GitCLIError&) {
            try {
                endSessionInPlace(*this);
            } catch (const GitCLIError&) {
                // The refusal is what the person is told; the session shows as it stands.
            }
        }
        throw;
    }
}

QString RepositoryActor::resolveBisectRef(const QString& ref) const {
    const GitCLIResult resolved = git({"rev-parse", "--verify", "--quiet", "--end-of-options", ref + "^{commit}"},
                                      {.allowNonZeroExit = true});
    const QString sha = resolved.stdout.trimmed();
    if (resolved.exitCode != 0 || sha.isEmpty())
        throw GitCLIError::invalidArgument(QStringLiteral("\u201C") + ref +
                                           QStringLiteral("\u201D does not name a commit of this repository."));
    return sha;
}

Judged<QString> RepositoryActor::bisectMark(bool good, const QString& testedSHA) const {
    QStringList arguments{"bisect", good ? "good" : "bad"};
    if (!testedSHA.isEmpty()) arguments.append(testedSHA);
    return runBisectStep(*this, arguments);
}

Judged<QString> RepositoryActor::bisectSkip() const {
    return runBisectStep(*this, {"bisect", "skip"});
}

std::optional<QString> RepositoryActor::bisectReset() const {
    const auto start = GitDirectoryFiles::readUTF8Text(QDir(resolveGitDirURL()).filePath(QStringLiteral("BISECT_START")));
    const QString origin = start.value_or(QString()).trimmed();
    if (origin.isEmpty()) {
        git({"bisect", "reset"});
        return std::nullopt;
    }
    // Back where the session began (the branch or commit BISECT_START names) through the checkouts every
    // switch goes through, judged by where HEAD is; the session then ends with nothing left to check out.
    // The file holds a branch's name, or a detached HEAD's full hash: a branch named like that hash is taken,
    // as git's own reset takes it, for nothing left says which of the two the session began on.
    const HeadPosition head = readHeadPosition();
    std::optional<QString> hookWarning;
    if (hasLocalBranch(origin)) {
        if (head.branchName != origin) hookWarning = checkoutBranch(origin);
    } else if (!head.branchName.isEmpty() || head.sha != origin) {
        hookWarning = checkoutCommit(origin);
    }
    endSessionInPlace(*this);
    return hookWarning;
}
