#include "Core/State/SelectionCarryOver.h"

#include <algorithm>

namespace {

template <typename Element, typename Predicate>
std::optional<QUuid> firstIDWhere(const QList<Element>& elements, Predicate predicate) {
    const auto found = std::find_if(elements.cbegin(), elements.cend(), predicate);
    if (found == elements.cend()) return std::nullopt;
    return found->id;
}

} // namespace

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
