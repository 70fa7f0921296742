/*
 * Translates a sidebar destination from the ids of one load to those of the next. The old id finds
 * its record in `before`, that record's lasting fields find its counterpart in `after`, and a
 * destination of the same kind is rebuilt around the new id. Both versions of the repository are
 * needed at once, since the old id is resolved only through `before`.
 */
#include "Core/State/SidebarSelectionCarryOver.h"

#include "Core/State/ElementWithID.h"

#include <algorithm>

namespace {

template <typename Element, typename SameRecord>
std::optional<QUuid> reloadedID(const QList<Element>& before, const QList<Element>& after, const QUuid& id,
                                SameRecord sameRecord) {
    const auto chosen = elementWithID(before, id);
    if (!chosen) return std::nullopt;
    const auto found = std::find_if(after.cbegin(), after.cend(),
                                    [&](const Element& element) { return sameRecord(*chosen, element); });
    if (found == after.cend()) return std::nullopt;
    return found->id;
}

// All three fields count: a local and a remote branch can both be called "main", and so can
// branches of two remotes.
bool sameBranch(const Branch& left, const Branch& right) {
    return left.name == right.name && left.isRemote == right.isRemote && left.remoteName == right.remoteName;
}

} // namespace

RepoSidebarDestination carriedSidebarSelection(const RepoSidebarDestination& destination,
                                               const RepositoryItem& before, const RepositoryItem& after) {
    const auto id = destination.payloadID();
    // A destination without an id has nothing that a reload could make stale.
    if (!id) return destination;
    using Kind = RepoSidebarDestination::Kind;
    switch (destination.kind()) {
    case Kind::localBranch:
        if (const auto branch = reloadedID(before.branches, after.branches, *id, sameBranch))
            return RepoSidebarDestination::localBranch(*branch);
        break;
    case Kind::remoteBranch:
        if (const auto branch = reloadedID(before.branches, after.branches, *id, sameBranch))
            return RepoSidebarDestination::remoteBranch(*branch);
        break;
    case Kind::tag:
        if (const auto tag = reloadedID(before.tags, after.tags, *id,
                                        [](const TagItem& left, const TagItem& right) { return left.name == right.name; }))
            return RepoSidebarDestination::tag(*tag);
        break;
    case Kind::submodule:
        if (const auto submodule =
                reloadedID(before.submodules, after.submodules, *id,
                           [](const SubmoduleItem& left, const SubmoduleItem& right) { return left.path == right.path; }))
            return RepoSidebarDestination::submodule(*submodule);
        break;
    default:
        break;
    }
    // Also reached when the record is gone: the old id is kept rather than replaced by some other
    // record's.
    return destination;
}
