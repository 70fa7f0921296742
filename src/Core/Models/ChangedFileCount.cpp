#include "Core/Models/ChangedFileCount.h"

#include <QSet>

int changedFileCount(const QList<FileChange>& workingCopyFiles) {
    QSet<QString> paths;
    paths.reserve(workingCopyFiles.size());
    for (const FileChange& change : workingCopyFiles) paths.insert(change.path);
    return int(paths.size());
}
