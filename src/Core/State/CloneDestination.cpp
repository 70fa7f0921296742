#include "Core/State/CloneDestination.h"

#include <algorithm>

std::optional<QString> cloneDirectoryNameProblem(const QString& folderName) {
    if (folderName.isEmpty()) return QStringLiteral("Enter a name for the new directory.");
    if (folderName.contains(u'/') || folderName == u"." || folderName == u"..")
        return QStringLiteral("The directory name must be a single folder name: no \u201C/\u201D, and not "
                              "\u201C.\u201D or \u201C..\u201D.");
    // A tab, line break or escape in a folder name cannot be seen or typed again, and garbles every path
    // that names it (a terminal's, a script's).
    if (std::any_of(folderName.cbegin(), folderName.cend(),
                    [](QChar character) { return character.category() == QChar::Other_Control; }))
        return QStringLiteral("The directory name cannot contain control characters (tabs, line breaks and the "
                              "like).");
    return std::nullopt;
}

QString cloneDestinationPath(const QString& parent, const QString& folderName) {
    if (folderName.isEmpty()) return parent;
    if (parent.endsWith(u'/')) return parent + folderName;
    return parent + u'/' + folderName;
}
