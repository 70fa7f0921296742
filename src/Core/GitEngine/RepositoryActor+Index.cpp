#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/TextLines.h"

#include "Core/GitEngine/WorkingTreePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Removes the item at `path`: a folder with its contents, a link as a link (never what it points to).
void removeItem(const QString& path, const QString& relativePath) {
    const QFileInfo item(path);
    if (!item.exists() && !item.isSymLink())
        throw FileSystemError(path, QStringLiteral("\u201C%1\u201D does not exist.").arg(relativePath));
    const bool removed = item.isDir() && !item.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed) throw FileSystemError(path, QStringLiteral("\u201C%1\u201D could not be removed.").arg(relativePath));
}

}  // namespace

bool RepositoryActor::appendIgnorePattern(const QString& pattern, IgnoreFileTarget target) const {
    // Only the blanks and line breaks a person typed around it go: a no-break space that ends a file name
    // belongs to the pattern, and git keeps it too.
    const QString trimmedPattern = TextLines::trimmedSpacesTabsAndLineBreaks(pattern);
    if (trimmedPattern.isEmpty()) return false;
    // One pattern is one line: a line break would smuggle further rules ("!secret", "*") into the file.
    if (std::any_of(trimmedPattern.begin(), trimmedPattern.end(), TextLines::isLineBreak))
        throw GitCLIError::invalidArgument(QStringLiteral("An ignore pattern cannot contain a line break."));

    const QString fileName = rawValue(target);
    const QString path = QDir(m_repositoryURL).filePath(fileName);
    const QFileInfo existing(path);
    // Writing through a link would change a file somewhere else, perhaps outside the repository.
    if (existing.isSymLink())
        throw FileSystemError(path, QStringLiteral("%1 is a symbolic link; it was not changed.").arg(fileName));

    QByteArray content;
    if (existing.exists()) {
        QFile file(path);
        if (!existing.isFile() || !file.open(QIODevice::ReadOnly))
            throw FileSystemError(path, QStringLiteral("%1 could not be read; it was not changed.").arg(fileName));
        content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw FileSystemError(path, QStringLiteral("%1 could not be read; it was not changed.").arg(fileName));
    }

    // Bytes that are not UTF-8 only take part in the comparison as replacement characters; the file keeps
    // them as they are, and the pattern is appended after them.
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(content);
    // Git's lines: each ends at a line feed, a carriage return before it dropped.
    const QList<QStringView> lines = TextLines::split(text);
    if (std::any_of(lines.begin(), lines.end(), [&trimmedPattern](QStringView line) {
            if (line.endsWith(u'\r')) line.chop(1);
            return TextLines::trimmedSpacesAndTabs(line) == trimmedPattern;
        }))
        return false;

    if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
    content += trimmedPattern.toUtf8() + '\n';

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw FileSystemError(path, QStringLiteral("%1 could not be written: %2").arg(fileName, file.errorString()));
    return true;
}

void RepositoryActor::stageFile(const QString& path) const { stagePaths({path}); }

void RepositoryActor::stagePaths(const QStringList& paths) const {
    if (paths.isEmpty()) return;
    git(QStringList{"add", "--"} + literalPathspecs(paths));
}

void RepositoryActor::unstagePaths(const QStringList& paths) const {
    if (paths.isEmpty()) return;
    git(QStringList{"reset", "HEAD", "--"} + literalPathspecs(paths), {.allowNonZeroExit = true});
}

void RepositoryActor::intentToAdd(const QString& path) const { git({"add", "-N", "--", literalPathspec(path)}); }

void RepositoryActor::unstageFile(const QString& path) const {
    const GitCLIResult restore = git({"restore", "--staged", "--", literalPathspec(path)}, {.allowNonZeroExit = true});
    // "restore" needs a HEAD; plain "reset" also works before the first commit, where it empties the
    // path's index entry.
    if (restore.exitCode != 0) git({"reset", "--", literalPathspec(path)});
}

void RepositoryActor::stageAll() const { git({"add", "-A"}); }

void RepositoryActor::unstageAll() const {
    const GitCLIResult restore = git({"restore", "--staged", "."}, {.allowNonZeroExit = true});
    if (restore.exitCode != 0) git({"reset"});  // as in unstageFile: works without a commit too
}

std::optional<QString> RepositoryActor::discardFile(const QString& path, bool isUntracked) const {
    if (isUntracked) {
        removeItem(pathInsideWorkingTree(m_repositoryURL, path), path);
        return std::nullopt;
    }
    // Reached: the working tree holds what the index does for the path.
    return runJudgedByState(*this, {"checkout", "--", literalPathspec(path)}, [this, &path] {
               return git({"diff", "--quiet", "--no-ext-diff", "--", literalPathspec(path)}, {.allowNonZeroExit = true})
                          .exitCode == 0;
           })
        .hookWarning;
}

void RepositoryActor::applyHunkPatch(const QByteArray& patch, bool cached, bool reverse) const {
    QStringList arguments{"apply", "--unidiff-zero", "--whitespace=nowarn"};
    if (cached) arguments << QStringLiteral("--cached");
    if (reverse) arguments << QStringLiteral("-R");
    git(arguments, {.standardInput = patch});
}

void RepositoryActor::commit(const QString& subject, const QString& body, bool amend) const {
    QString message = subject.trimmed();
    const QString trimmedBody = body.trimmed();
    if (amend) {
        // The draft shows HEAD's message as a one-line subject and a trimmed body; left as shown, it keeps
        // HEAD's message exactly, which that shape would rewrite (a wrapped subject, an indented body).
        const QList<Commit> head = loadCommits(QStringLiteral("HEAD"), 1);
        const bool unedited = !head.isEmpty() && head.first().subject.trimmed() == message
                              && head.first().body.trimmed() == trimmedBody;
        if (unedited) {
            git({"commit", "--amend", "--no-edit", "--cleanup=verbatim"});
            return;
        }
    }
    if (!trimmedBody.isEmpty()) message += QStringLiteral("\n\n") + trimmedBody;
    // What was typed is the message: a line beginning with "#" is text here, never a comment that the
    // user's commit.cleanup would strip. Only surrounding blank lines and trailing spaces go.
    QStringList arguments{"commit", "--cleanup=whitespace", "-m", message};
    if (amend) arguments << QStringLiteral("--amend");
    git(arguments);
}

std::optional<QString> RepositoryActor::resolveConflict(const QString& filePath, bool useOurs) const {
    // The window may still show a conflict resolved meanwhile (in a terminal): its result stays. Taking a
    // side would find no stage and remove the file.
    if (git({"ls-files", "--unmerged", "--", literalPathspec(filePath)}).stdout.isEmpty()) {
        throw GitCLIError::invalidArgument(
            QStringLiteral("\u201C%1\u201D is no longer in conflict: it was resolved meanwhile").arg(filePath));
    }
    // The side that deleted the file has no stage: taking it removes the file rather than staging it empty.
    const QString stage = useOurs ? QStringLiteral(":2:") : QStringLiteral(":3:");
    if (git({"cat-file", "-e", stage + filePath}, {.allowNonZeroExit = true}).exitCode != 0) {
        git({"rm", "--quiet", "--", literalPathspec(filePath)});
        return std::nullopt;
    }
    // Reached: the file holds that side (as git would store it, through the path's filters).
    const QString side = git({"rev-parse", "--verify", "--quiet", stage + filePath}).stdout.trimmed();
    const auto written = runJudgedByState(
        *this,
        {"checkout", useOurs ? QStringLiteral("--ours") : QStringLiteral("--theirs"), "--", literalPathspec(filePath)},
        [this, &filePath, &side] {
            const GitCLIResult hash = git({"hash-object", "--", filePath}, {.allowNonZeroExit = true});
            return hash.exitCode == 0 && hash.stdout.trimmed() == side;
        });
    git({"add", "--", literalPathspec(filePath)});
    return written.hookWarning;
}
