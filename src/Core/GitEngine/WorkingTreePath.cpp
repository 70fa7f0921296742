/*
 * Checks a path twice, first as text and then against the file system, because a symbolic link can
 * lead outside without any "..".
 */
#include "Core/GitEngine/WorkingTreePath.h"

#include "Core/GitEngine/GitCLIError.h"

#include <QDir>
#include <QFileInfo>

QString pathInsideWorkingTree(const QString& root, const QString& relativePath) {
    const auto refuse = [&relativePath] {
        return GitCLIError::invalidArgument(
            QStringLiteral("The path \u201C%1\u201D is not inside the repository.").arg(relativePath));
    };
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath)) throw refuse();
    const QString cleanRoot = QDir::cleanPath(root);
    const QString path = QDir::cleanPath(cleanRoot + u'/' + relativePath);
    // The added slash keeps out a sibling: for the root "/w/repo", "../repo2/x" cleans to
    // "/w/repo2/x".
    if (!path.startsWith(cleanRoot + u'/')) throw refuse();

    // A folder that does not exist holds nothing to remove; one that does must really lie inside the tree.
    const QString canonicalFolder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (canonicalFolder.isEmpty()) return path;
    const QString canonicalRoot = QFileInfo(cleanRoot).canonicalFilePath();
    // Only the folder is resolved, so a link that is itself the last name is accepted.
    if (canonicalFolder != canonicalRoot && !canonicalFolder.startsWith(canonicalRoot + u'/')) throw refuse();
    return path;
}
