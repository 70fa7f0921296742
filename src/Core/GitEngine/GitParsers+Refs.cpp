#include "Core/GitEngine/GitParsers+Refs.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitParsers+Submodules.h"

#include <QHash>
#include <QString>

using namespace GitOutputText;

namespace GitParsers {

namespace {

bool isDigit(QChar character) { return character >= u'0' && character <= u'9'; }

// The number after the first `word` (such as "ahead ") that is followed by a digit; 0 when there is none
// or it does not fit an int.
int countAfter(QStringView text, QStringView word) {
    for (qsizetype found = text.indexOf(word); found >= 0; found = text.indexOf(word, found + 1)) {
        const qsizetype digitsStart = found + word.size();
        qsizetype digitsEnd = digitsStart;
        while (digitsEnd < text.size() && isDigit(text[digitsEnd])) ++digitsEnd;
        if (digitsEnd == digitsStart) continue;
        bool isNumber = false;
        const int count = text.sliced(digitsStart, digitsEnd - digitsStart).toInt(&isNumber);
        return isNumber ? count : 0;
    }
    return 0;
}

struct TrackCounts {
    int ahead = 0;
    int behind = 0;
};

// "[ahead 2, behind 1]", "[behind 5]", "[gone]" or empty.
TrackCounts parseTrackCounts(QStringView track) {
    return {countAfter(track, u"ahead "), countAfter(track, u"behind ")};
}

struct BranchNames {
    QStringView name;
    std::optional<QStringView> remoteName{};
};

// The length of the longest of `remoteNames` that `remoteRef` begins with, followed by "/" and more; 0
// when there is none.
qsizetype configuredRemoteLength(QStringView remoteRef, const QStringList& remoteNames) {
    qsizetype longest = 0;
    for (const QString& name : remoteNames) {
        if (name.size() > longest && remoteRef.size() > name.size() + 1 && remoteRef.startsWith(name) &&
            remoteRef[name.size()] == u'/')
            longest = name.size();
    }
    return longest;
}

// A branch's names come from its full ref name. A remote's name is the longest configured remote name
// the ref begins with ("team/up" for refs/remotes/team/up/main, though a remote "team" exists too);
// without one it is taken up to the first "/".
BranchNames branchNames(QStringView fullName, const QStringList& remoteNames) {
    static constexpr QStringView localPrefix = u"refs/heads/";
    static constexpr QStringView remotePrefix = u"refs/remotes/";
    if (fullName.startsWith(localPrefix)) return {fullName.sliced(localPrefix.size())};
    if (!fullName.startsWith(remotePrefix)) return {fullName};
    const QStringView remoteRef = fullName.sliced(remotePrefix.size());
    qsizetype slash = configuredRemoteLength(remoteRef, remoteNames);
    if (slash == 0) slash = remoteRef.indexOf(u'/');
    if (slash <= 0 || slash == remoteRef.size() - 1) return {remoteRef};
    return {remoteRef.sliced(slash + 1), remoteRef.first(slash)};
}

// The field at `index` when the line has it and it is not empty.
std::optional<QString> optionalField(const QList<QStringView>& field, qsizetype index) {
    if (index >= field.size() || field[index].isEmpty()) return std::nullopt;
    return field[index].toString();
}

}  // namespace

QList<Branch> parseBranches(QStringView output, const QStringList& remoteNames,
                            const QHash<QString, QList<GitRefspecs::Refspec>>& fetchRefspecs) {
    QList<Branch> branches;
    for (const QStringView line : nonEmptyLines(output)) {
        const QList<QStringView> field = fields(line);
        if (field.size() < 5) continue;
        const bool isRemote = field[0].startsWith(u"refs/remotes/");
        const BranchNames names = branchNames(field[0], remoteNames);
        // A remote's symbolic HEAD (refs/remotes/origin/HEAD) names another branch, not a branch of its own.
        if (names.name == u"HEAD") continue;
        const TrackCounts counts = parseTrackCounts(field[4]);
        const auto followed = isRemote && names.remoteName
                                  ? GitRefspecs::sourceOf(fetchRefspecs.value(names.remoteName->toString()),
                                                          field[0].toString())
                                  : std::nullopt;
        branches.append(Branch{
            .name = names.name.toString(),
            .isRemote = isRemote,
            .remoteName = names.remoteName ? std::optional(names.remoteName->toString()) : std::nullopt,
            .isCurrent = field[1] == u"*",
            .ahead = counts.ahead,
            .behind = counts.behind,
            .upstream = field[3].isEmpty() ? std::nullopt : std::optional(field[3].toString()),
            .lastCommitShortSHA = field[2].toString(),
            .upstreamRemote = optionalField(field, 5),
            .upstreamRemoteRef = optionalField(field, 6),
            .pushRemote = optionalField(field, 7),
            .gitShortName = field.size() > 8 ? field[8].toString() : QString(),
            .followedRemoteRef = followed,
        });
    }
    return branches;
}

QList<TagItem> parseTags(QStringView output) {
    QList<TagItem> tags;
    for (const QStringView line : nonEmptyLines(output)) {
        const QList<QStringView> field = fields(line);
        if (field.size() < 4) continue;
        tags.append(TagItem{
            .name = field[0].toString(),
            .commitSHA = field[1].toString(),
            .date = parseISO8601DateOrNow(field[2]),
            .message = field[3].isEmpty() ? std::nullopt : std::optional(field[3].toString()),
        });
    }
    return tags;
}

QList<SubmoduleItem> parseSubmodules(QStringView output) {
    QList<SubmoduleItem> submodules;
    for (const QStringView line : nonEmptyLines(output)) {
        const auto read = readSubmoduleStatusLine(line);
        if (!read) continue;
        const QChar status = read->status;
        const SubmoduleItem::SyncState state = status == u'+' || status == u'U' ? SubmoduleItem::SyncState::modified
                                               : status == u'-'                 ? SubmoduleItem::SyncState::detached
                                                                                : SubmoduleItem::SyncState::clean;
        submodules.append(SubmoduleItem{
            .name = read->path.sliced(read->path.lastIndexOf(u'/') + 1).toString(),
            .path = read->path.toString(),
            .commitSHA = read->sha.first(std::min<qsizetype>(read->sha.size(), 7)).toString(),
            .state = state,
        });
    }
    return submodules;
}

QList<StashEntry> parseStashes(QStringView output) {
    QList<StashEntry> stashes;
    int position = -1;
    for (const QStringView line : nonEmptyLines(output)) {
        ++position;  // a line that is skipped still holds its stash's place
        const QList<QStringView> field = fields(line);
        if (field.size() < 3) continue;
        const QStringView subject = field[1];
        // Git writes "WIP on <branch>: <hash> <subject>" for a stash without a message and
        // "On <branch>: <message>" for one with a message.
        QStringView branchName = u"HEAD";
        QStringView message;
        if (const qsizetype colon = subject.indexOf(u':'); colon >= 0) {
            message = subject.sliced(colon + 1).trimmed();
            const QStringView origin = subject.first(colon);
            if (origin.startsWith(u"On ")) {
                branchName = origin.sliced(3).trimmed();
            } else if (const qsizetype on = origin.indexOf(u"on "); on >= 0) {
                branchName = origin.sliced(on + 3).trimmed();
            }
        }
        stashes.append(StashEntry{
            .index = position,
            .message = (message.isEmpty() ? subject : message).toString(),
            .branchName = branchName.toString(),
            .date = parseISO8601DateOrNow(field[2]),
            .sha = field.size() > 3 ? field[3].trimmed().toString() : QString(),
        });
    }
    return stashes;
}

QList<GitRemote> parseRemotes(QStringView output) {
    QList<GitRemote> remotes;
    QHash<QString, qsizetype> positionByName;
    QList<QString> fetchURLs;
    QList<QStringList> pushURLs;  // every one: a remote may push to several URLs
    for (const QStringView line : nonEmptyLines(output)) {
        // "<name>\t<url> (fetch)" or "(push)". A remote's name holds no blank or tab, but a URL or a local
        // path may hold blanks, so the URL is what lies between the tab and the kind.
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0) continue;
        const QString name = line.first(tab).toString();
        QStringView location = line.sliced(tab + 1);
        qsizetype position = positionByName.value(name, -1);
        if (position < 0) {
            position = remotes.size();
            positionByName.insert(name, position);
            remotes.append(GitRemote(name, {}, {}));
            fetchURLs.append(QString());
            pushURLs.append(QStringList());
        }
        if (location.endsWith(u" (fetch)")) {
            fetchURLs[position] = location.chopped(8).toString();
        } else if (location.endsWith(u" (push)")) {
            pushURLs[position].append(location.chopped(7).toString());
        }
    }
    for (qsizetype index = 0; index < remotes.size(); ++index) {
        GitRemote& remote = remotes[index];
        remote.fetchURL = !fetchURLs[index].isEmpty() ? fetchURLs[index] : pushURLs[index].value(0);
        remote.pushURLs = !pushURLs[index].isEmpty() ? pushURLs[index] : QStringList{remote.fetchURL};
    }
    return remotes;
}

}  // namespace GitParsers
