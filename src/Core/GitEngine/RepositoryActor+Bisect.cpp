#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitDirectoryFiles.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitRunPool.h"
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

}  // namespace

QString RepositoryActor::bisectStart(const QString& badRef, const QString& goodRef) const {
    // `git bisect start` takes no "--end-of-options", so the refs reach it as the hashes they name.
    const QString bad = resolveBisectRef(badRef);
    const QString good = resolveBisectRef(goodRef);
    return combinedOutput(git({"bisect", "start", bad, good, "--"}));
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

QString RepositoryActor::bisectMark(bool good, const QString& testedSHA) const {
    QStringList arguments{"bisect", good ? "good" : "bad"};
    if (!testedSHA.isEmpty()) arguments.append(testedSHA);
    return combinedOutput(git(arguments));
}

QString RepositoryActor::bisectSkip() const {
    return combinedOutput(git({"bisect", "skip"}));
}

void RepositoryActor::bisectReset() const {
    git({"bisect", "reset"});
}
