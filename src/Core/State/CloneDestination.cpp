#include "Core/State/CloneDestination.h"

std::optional<QString> cloneDirectoryNameProblem(const QString& folderName) {
    if (folderName.isEmpty()) return QStringLiteral("Enter a name for the new directory.");
    if (folderName.contains(u'/') || folderName == u"." || folderName == u"..")
        return QStringLiteral("The directory name must be a single folder name: no \u201C/\u201D, and not "
                              "\u201C.\u201D or \u201C..\u201D.");
    return std::nullopt;
}

QString cloneDestinationPath(const QString& parent, const QString& folderName) {
    if (folderName.isEmpty()) return parent;
    if (parent.endsWith(u'/')) return parent + folderName;
    return parent + u'/' + folderName;
}
