/*
 * Groups repositories whose names begin alike and turns the groups into folder proposals. Names
 * are first sorted by their first token; those left alone then join a group whose key starts their
 * name, and the rest may cluster around a shorter name among them. All groups land in one map by
 * lower-case key, and the last loop drops the small ones, works out the shown prefix and matches
 * it with existing folders. The order matters, because each step works on what the one before left
 * over.
 */
#include "Core/Library/AutoGroupProposals.h"

#include "Core/Library/LibraryNameOrder.h"
#include "Core/Models/GraphemeText.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Sizes in user-perceived characters.
constexpr qsizetype minFirstTokenLength = 2;
// Shorter keys still form groups but attract no leftovers: a group "ab" does not take in "abacus".
constexpr qsizetype minAbsorbingKeyLength = 4;
// Must not be lower than minAbsorbingKeyLength. A leftover whose whole name equals a long enough
// group key has then already been absorbed, so inserting a cluster under its name cannot overwrite
// that group.
constexpr qsizetype minClusterNameLength = 4;
constexpr qsizetype minGroupSize = 2;

// "Acme-Tools__v2" gives "acme", "tools" and "v2". Repeated or outer delimiters make no empty
// tokens, and a name of delimiters alone gives an empty list.
QStringList delimiterTokens(const QString& name) {
    QStringList tokens;
    QString current;
    for (const QChar character : name.toLower()) {
        if (character == u'-' || character == u'_' || character == u'.' || character == u' ') {
            if (!current.isEmpty()) tokens.append(std::exchange(current, QString()));
        } else {
            current.append(character);
        }
    }
    if (!current.isEmpty()) tokens.append(current);
    return tokens;
}

qsizetype length(const QString& text) { return GraphemeText::characterCount(text); }

// The tokens every member has at the same leading positions.
QStringList commonLeadingTokens(const QList<RepositoryItem>& members) {
    // `members` must not be empty, since the first member's tokens lead the comparison.
    // "acme-api-core" and "acme.api.docs" share "acme" and "api"; the loop ends at the first
    // difference or when the first name runs out.
    QList<QStringList> tokens;
    for (const RepositoryItem& member : members) tokens.append(delimiterTokens(member.name));
    QStringList common;
    for (qsizetype position = 0; position < tokens.first().size(); ++position) {
        const QString& token = tokens.first().at(position);
        const bool shared = std::all_of(tokens.cbegin(), tokens.cend(), [&](const QStringList& other) {
            return position < other.size() && other.at(position) == token;
        });
        if (!shared) break;
        common.append(token);
    }
    return common;
}

}  // namespace

QList<AutoGroupProposal> AutoGroupProposals::namePrefixProposals(const QList<RepositoryItem>& candidates,
                                                                 const QList<LogicalFolder>& folders,
                                                                 int minRepoCount) {
    if (candidates.size() < 2) return {};
    const LibraryNameOrder order;

    QMap<QString, QList<RepositoryItem>> byFirstToken;
    QList<RepositoryItem> leftovers;
    for (const RepositoryItem& repository : candidates) {
        const QStringList tokens = delimiterTokens(repository.name);
        // "x-abc" has a first token of one character, too weak to group by, so it goes to the
        // leftovers whole.
        if (!tokens.isEmpty() && length(tokens.first()) >= minFirstTokenLength)
            byFirstToken[tokens.first()].append(repository);
        else
            leftovers.append(repository);
    }

    QMap<QString, QList<RepositoryItem>> groups;
    for (auto entry = byFirstToken.cbegin(); entry != byFirstToken.cend(); ++entry) {
        // A token used by a single repository is no group yet; that repository gets another chance
        // below.
        if (entry->size() >= minGroupSize)
            groups.insert(entry.key(), entry.value());
        else
            leftovers.append(entry.value());
    }

    // Longer keys first, so "acme-tools" beats "acme" for "acme-toolsmith".
    QStringList absorbingKeys;
    for (const QString& key : groups.keys()) {
        if (length(key) >= minAbsorbingKeyLength) absorbingKeys.append(key);
    }
    std::stable_sort(absorbingKeys.begin(), absorbingKeys.end(),
                     [](const QString& a, const QString& b) { return length(a) > length(b); });

    QList<RepositoryItem> remaining;
    for (const RepositoryItem& leftover : std::as_const(leftovers)) {
        const QString lowered = leftover.name.toLower();
        // The first hit is the longest key, thanks to the sort above: with groups "acme" and
        // "acmetools", "acmetoolsmith" joins "acmetools" and "acmeweb" joins "acme".
        const auto key = std::find_if(absorbingKeys.cbegin(), absorbingKeys.cend(),
                                      [&](const QString& candidate) { return lowered.startsWith(candidate); });
        if (key != absorbingKeys.cend())
            groups[*key].append(leftover);
        else
            remaining.append(leftover);
    }

    // A leftover's name gathers the longer leftovers that start with it.
    std::stable_sort(remaining.begin(), remaining.end(), [](const RepositoryItem& a, const RepositoryItem& b) {
        return length(a.name) < length(b.name);
    });
    QSet<QUuid> used;
    for (const RepositoryItem& start : std::as_const(remaining)) {
        // Shorter names come first, so "notes" gathers "notesweb" and "noteswebapp" before
        // "notesweb" could start a cluster of its own. The `used` set keeps a repository in one
        // cluster.
        if (used.contains(start.id)) continue;
        const QString key = start.name.toLower();
        if (length(key) < minClusterNameLength) continue;
        QList<RepositoryItem> cluster{start};
        for (const RepositoryItem& other : std::as_const(remaining)) {
            if (other.id != start.id && !used.contains(other.id) && other.name.toLower().startsWith(key))
                cluster.append(other);
        }
        if (cluster.size() < minGroupSize) continue;
        for (const RepositoryItem& member : std::as_const(cluster)) used.insert(member.id);
        groups.insert(key, cluster);
    }

    QList<AutoGroupProposal> proposals;
    QSet<QString> emittedIDs;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        // Checked after the absorbing step, so a pair that took in one leftover passes a minimum
        // of 3.
        if (group->size() < minRepoCount) continue;
        QList<RepositoryItem> members = group.value();
        std::stable_sort(members.begin(), members.end(),
                         [&](const RepositoryItem& a, const RepositoryItem& b) { return order.before(a.name, b.name); });
        const QStringList common = commonLeadingTokens(members);
        // The prefix can be longer than the key: "acme-api-core" and "acme-api-docs", grouped
        // under "acme", give "acme-api". With an absorbed "acmeweb" in the group no token is
        // common, and the key "acme" is used.
        const QString prefix = common.isEmpty() ? group.key() : common.join(u'-');
        const auto matchingMember = std::find_if(members.cbegin(), members.cend(),
                                                 [&](const RepositoryItem& member) { return order.same(member.name, prefix); });
        const auto existing = std::find_if(folders.cbegin(), folders.cend(),
                                           [&](const LogicalFolder& folder) { return order.same(folder.name, prefix); });
        // Two clusters can share a prefix (x_abc with x_abcd, x.tools with x.tools2: both "x"); the later
        // one's id also names its cluster's key, so the two never merge in a selection.
        QString id = QStringLiteral("prefix:") + prefix;
        if (emittedIDs.contains(id)) id += u'/' + group.key();
        emittedIDs.insert(id);
        // The fields are initialised in the order written, so folderName reads matchingMember,
        // which points into `members`, before the last field moves the list away. An existing
        // folder's spelling wins, then that of a member named like the prefix, then the lower-case
        // prefix.
        proposals.append(AutoGroupProposal{
            .id = id,
            .folderName = existing != folders.cend()          ? existing->name
                          : matchingMember != members.cend() ? matchingMember->name
                                                              : prefix,
            .detail = QStringLiteral("Prefix \u201C") + prefix + QStringLiteral("*\u201D"),
            .source = AutoGroupSource::namePrefix(prefix + u'*'),
            .isRootContainer = false,
            .existingFolderID = existing != folders.cend() ? std::optional<QUuid>(existing->id) : std::nullopt,
            .repositories = std::move(members),
        });
    }
    return proposals;
}
