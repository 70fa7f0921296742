/*
 * Finds, in freshly loaded lists, the records that stand for what was selected before the reload,
 * and moves already loaded file lists onto their reloaded commit or stash. Ids serve only as the
 * answer or within the list they came from; matching across loads goes by path, side or SHA. All
 * of it works on the lists passed in and keeps no state.
 */
#include "Core/State/SelectionCarryOver.h"

#include <algorithm>

namespace {

template <typename Element, typename Predicate>
std::optional<QUuid> firstIDWhere(const QList<Element>& elements, Predicate predicate) {
    // List order decides between several matches: the first one wins.
    const auto found = std::find_if(elements.cbegin(), elements.cend(), predicate);
    if (found == elements.cend()) return std::nullopt;
    return found->id;
}

} // namespace

// With "a.txt" remembered as staged and a reload that lists it only as unstaged, the first search
// misses and the second returns the unstaged entry, so staging or unstaging a file does not lose
// the selection.
std::optional<QUuid> carriedFileSelection(const QList<FileChange>& files,
                                          const std::optional<RememberedFileSelection>& remembered) {
    if (remembered) {
        if (const auto sameSide = firstIDWhere(files, [&](const FileChange& file) {
                return file.path == remembered->path && file.isStaged == remembered->isStaged;
            }))
            return sameSide;
        if (const auto samePath = firstIDWhere(files, [&](const FileChange& file) { return file.path == remembered->path; }))
            return samePath;
    }
    if (const auto unstaged = firstIDWhere(files, [](const FileChange& file) { return !file.isStaged; })) return unstaged;
    // Past this point each file is staged, since an unstaged one would have been returned above.
    if (files.isEmpty()) return std::nullopt;
    return files.first().id;
}

std::optional<QUuid> carriedCommitSelection(const QList<Commit>& commits, const std::optional<QString>& rememberedSHA) {
    if (rememberedSHA) {
        if (const auto same = firstIDWhere(commits, [&](const Commit& commit) { return commit.sha == *rememberedSHA; }))
            return same;
    }
    if (commits.isEmpty()) return std::nullopt;
    return commits.first().id;
}

std::optional<QUuid> carriedStashSelection(const QList<StashEntry>& stashes, const std::optional<QString>& rememberedSHA) {
    // An empty hash counts as nothing remembered, so it is never compared with the entries.
    if (!rememberedSHA || rememberedSHA->isEmpty()) return std::nullopt;
    return firstIDWhere(stashes, [&](const StashEntry& stash) { return stash.sha == *rememberedSHA; });
}

namespace {

// The pointer to member names the list to move, so commits and stashes share one body although
// their fields differ.
template <typename Element, typename Files>
void carryFiles(QList<Element>& reloaded, const QList<Element>& before, const QString& sha, Files Element::*files) {
    if (sha.isEmpty()) return;
    const auto sameSHA = [&](const Element& element) { return element.sha == sha; };
    const auto old = std::find_if(before.cbegin(), before.cend(), sameSHA);
    // An empty old list is not carried, as it would wipe out files the reloaded record may already
    // have.
    if (old == before.cend() || ((*old).*files).isEmpty()) return;
    const auto fresh = std::find_if(reloaded.begin(), reloaded.end(), sameSHA);
    if (fresh != reloaded.end()) (*fresh).*files = (*old).*files;
}

}  // namespace

void carryChangedFiles(QList<Commit>& reloaded, const QList<Commit>& before, const QString& sha) {
    carryFiles(reloaded, before, sha, &Commit::changedFiles);
}

void carryStashFiles(QList<StashEntry>& reloaded, const QList<StashEntry>& before, const QString& sha) {
    carryFiles(reloaded, before, sha, &StashEntry::files);
}

// `chosenID` is looked up in `shown`, the list it was issued for, and only the path leads on to
// `files`. The side is ignored, and an id or path that is not found ends at the first file.
std::optional<FileChange> fileAtChosenPath(const QList<FileChange>& files, const QList<FileChange>& shown,
                                           const std::optional<QUuid>& chosenID) {
    if (files.isEmpty()) return std::nullopt;
    if (chosenID) {
        const auto chosen = std::find_if(shown.cbegin(), shown.cend(), [&](const FileChange& file) { return file.id == *chosenID; });
        if (chosen != shown.cend()) {
            const auto samePath = std::find_if(files.cbegin(), files.cend(),
                                               [&](const FileChange& file) { return file.path == chosen->path; });
            if (samePath != files.cend()) return *samePath;
        }
    }
    return files.first();
}
