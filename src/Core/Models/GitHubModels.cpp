/*
 * Supplies hashes for the pull request and check run records, and the texts of the merge methods.
 * The hashes build on one another: a pull request folds in those of its author and its two refs,
 * passing the same seed down, and optional fields go through a helper that accepts an absent
 * value.
 */
#include "Core/Models/GitHubModels.h"

#include "Core/Models/ModelHashing.h"
#include "Core/Models/RawValueLookup.h"

size_t qHash(const GitHubPullRequest::Author& author, size_t seed) {
    return qHashMulti(seed, author.login, qHashOptional(author.avatarURL, seed));
}

size_t qHash(const GitHubPullRequest::RefInfo& ref, size_t seed) { return qHashMulti(seed, ref.ref, ref.sha); }

size_t qHash(const GitHubPullRequest& pr, size_t seed) {
    // These are the same fields the defaulted equality compares. Hashing something equality
    // ignores would let equal records land in different buckets.
    return qHashMulti(seed, pr.id, pr.number, pr.title, qHashOptional(pr.body, seed), pr.state,
                      qHashOptional(pr.draft, seed), pr.htmlURL, pr.createdAt, pr.updatedAt, qHash(pr.user, seed),
                      qHash(pr.head, seed), qHash(pr.base, seed), qHashOptional(pr.mergedAt, seed));
}

size_t qHash(const GitHubCheckRun& run, size_t seed) {
    return qHashMulti(seed, run.id, run.name, run.status, qHashOptional(run.conclusion, seed),
                      qHashOptional(run.htmlURL, seed));
}

QString rawValue(GitHubMergeMethod method) {
    switch (method) {
    case GitHubMergeMethod::merge: return QStringLiteral("merge");
    case GitHubMergeMethod::squash: return QStringLiteral("squash");
    case GitHubMergeMethod::rebase: return QStringLiteral("rebase");
    }
    // Reached just for a value outside the enumerators, which yields a null string.
    return {};
}

std::optional<GitHubMergeMethod> gitHubMergeMethodFromRawValue(QStringView text) {
    // The search runs over the listed cases, so a new method must join that list to be readable
    // from text.
    return enumFromRawValue<GitHubMergeMethod>(allGitHubMergeMethodCases(), text);
}

QString title(GitHubMergeMethod method) {
    switch (method) {
    case GitHubMergeMethod::merge: return QStringLiteral("Create a merge commit");
    case GitHubMergeMethod::squash: return QStringLiteral("Squash and merge");
    case GitHubMergeMethod::rebase: return QStringLiteral("Rebase and merge");
    }
    return {};
}
