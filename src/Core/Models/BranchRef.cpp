#include "Core/Models/BranchRef.h"

#include "Core/Models/CheckedOutBranch.h"

#include <algorithm>

namespace {

const QString localBranchPrefix = QStringLiteral("refs/heads/");

}  // namespace

bool isFullCommitHash(const QString& name) {
    if (name.size() != 40 && name.size() != 64) return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar character) {
        return (character >= u'0' && character <= u'9') || (character >= u'a' && character <= u'f');
    });
}

QString commitRevision(const QString& sha) { return sha + QStringLiteral("^{commit}"); }

QString fullBranchRef(const QString& branchName) { return localBranchPrefix + branchName; }

QString fullRemoteBranchRef(const QString& remote, const QString& branchName) {
    return QStringLiteral("refs/remotes/") + remote + u'/' + branchName;
}

QString fullTagRef(const QString& tagName) { return QStringLiteral("refs/tags/") + tagName; }

std::optional<QString> localBranchOfRef(const QString& fullRef) {
    if (!fullRef.startsWith(localBranchPrefix) || fullRef.size() == localBranchPrefix.size()) return std::nullopt;
    return fullRef.sliced(localBranchPrefix.size());
}

QString plainRefName(const QString& ref) {
    if (!ref.startsWith(u"refs/")) return ref;
    const qsizetype kindEnd = ref.indexOf(u'/', 5);
    return kindEnd < 0 || kindEnd == ref.size() - 1 ? ref : ref.sliced(kindEnd + 1);
}

QString revisionOfRef(const QString& fullRef, const QString& gitsShortName) {
    const QString plain = plainRefName(fullRef);
    // A plain name written like a ref ("refs/tags/v1", a branch's name git allows) would be read as that ref
    // by whoever takes it next, and stand for it once such a ref exists: it goes in full. Git shortens
    // refs/heads/@ to "@", which it reads as HEAD.
    const bool readable =
        gitsShortName == plain && plain != fullRef && !plain.startsWith(u"refs/") && plain != u"@";
    return readable && !isFullCommitHash(plain) ? plain : fullRef;
}

QString localBranchRevision(const QString& name, const QList<Branch>& branches) {
    const auto listed = std::find_if(branches.cbegin(), branches.cend(),
                                     [&](const Branch& branch) { return !branch.isRemote && branch.name == name; });
    return listed != branches.cend() ? listed->revision() : fullBranchRef(name);
}

QString checkoutRef(const QString& currentBranch, const QList<Branch>& branches) {
    const auto branch = checkedOutBranch(currentBranch);
    return branch ? localBranchRevision(*branch, branches) : QStringLiteral("HEAD");
}
