/*
 * Judges a branch name by text alone, without running git. A typed name is first normalized, then
 * checked for its format, then compared with the existing branches. Each check returns the first
 * problem it meets as a sentence ready to show, and nullopt when there is none.
 */
#include "Core/GitEngine/BranchNameRules.h"

#include "Core/GitEngine/GitArgumentGuards.h"

namespace BranchNameRules {

namespace {

QString quoted(const QString& text) { return QStringLiteral("\u201C") + text + QStringLiteral("\u201D"); }

QString cannotContain(const QString& text) {
    return QStringLiteral("A branch name cannot contain ") + quoted(text) + u'.';
}

}  // namespace

QString normalized(const QString& typed) {
    // Only spaces become hyphens, one for one; a tab inside the name stays and is refused by
    // formatProblem as a control character.
    QString name = typed.trimmed();
    return name.replace(u' ', u'-');
}

std::optional<QString> formatProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("A branch name cannot be empty.");
    if (const auto option = optionLikeNameProblem(name, QStringLiteral("branch name"))) return option;
    if (name == u"HEAD") return QStringLiteral("\u201CHEAD\u201D cannot be a branch name.");
    for (const QChar character : name) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f)
            return QStringLiteral("A branch name cannot contain control characters.");
        if (QStringView(u" ~^:?*[\\").contains(character)) return cannotContain(QString(character));
    }
    // Refusing "//" here, and a slash at either end below, means the loop over the parts never
    // meets an empty one.
    for (const QString& sequence : {QStringLiteral(".."), QStringLiteral("@{"), QStringLiteral("//")})
        if (name.contains(sequence)) return cannotContain(sequence);
    if (name.startsWith(u'/')) return QStringLiteral("A branch name cannot begin with \u201C/\u201D.");
    if (name.endsWith(u'/')) return QStringLiteral("A branch name cannot end with \u201C/\u201D.");
    if (name.endsWith(u'.')) return QStringLiteral("A branch name cannot end with \u201C.\u201D.");
    // The rules hold for each folder of the path, not just the whole name: "fix/.tmp" and
    // "a.lock/b" are both refused.
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part.startsWith(u'.')) return QStringLiteral("No part of a branch name can begin with \u201C.\u201D.");
        if (part.endsWith(u".lock")) return QStringLiteral("No part of a branch name can end with \u201C.lock\u201D.");
    }
    return std::nullopt;
}

std::optional<QString> clashWithExisting(const QString& name, const QStringList& existing) {
    for (const QString& branch : existing) {
        if (branch == name) return QStringLiteral("A branch named ") + quoted(name) + QStringLiteral(" already exists.");
        // The added slash limits the match to whole path parts: "feature" blocks "feature/login"
        // but not "features". The test below is the same one the other way round.
        if (name.startsWith(branch + u'/'))
            return QStringLiteral("A branch named ") + quoted(branch) + QStringLiteral(" exists, so no branch can start with ") +
                   quoted(branch + u'/') + u'.';
        if (branch.startsWith(name + u'/'))
            return QStringLiteral("A branch ") + quoted(branch) + QStringLiteral(" exists, so no branch can be named ") +
                   quoted(name) + u'.';
    }
    return std::nullopt;
}

}  // namespace BranchNameRules
