#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/GitArgumentGuards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

void RepositoryActor::exportArchive(const QString& ref, const QString& format, const QString& destinationPath) const {
    requireNotOption(ref, "revision");
    const QString prefix = QDir(m_repositoryURL).dirName() + u'/';
    // Git opens its output before it reads the ref, so it writes into a file of its own beside the target
    // that replaces the target only once the archive is whole: a bad ref never empties an existing file.
    const QFileInfo destination(destinationPath);
    QTemporaryFile partial(destination.absolutePath() + QStringLiteral("/.") + destination.fileName() +
                           QStringLiteral(".XXXXXX.part"));
    if (!partial.open())
        throw FileSystemError(destinationPath, QStringLiteral("%1 could not be written: %2")
                                                   .arg(destination.fileName(), partial.errorString()));
    partial.close();
    git({"archive", "--format=" + format, "--prefix=" + prefix, "-o", partial.fileName(), "--end-of-options", ref});
    // A temporary file is private; the archive is an ordinary file of the person's.
    partial.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(destination.absoluteFilePath()).constData()) != 0)
        throw FileSystemError(destinationPath, QStringLiteral("%1 could not be written: %2")
                                                   .arg(destination.fileName(),
                                                        QString::fromLocal8Bit(std::strerror(errno))));
    partial.setAutoRemove(false);
}
