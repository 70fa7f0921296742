/*
 * Sums the line counts of a ref comparison, maps undo kinds to and from their label text, and
 * carries author identity profiles to JSON and back. A profile is decoded whole or not at all,
 * with no half-filled result in between. The hashes of actions and profiles cover the same fields
 * as the types' defaulted equality, so equal records land in the same hash bucket.
 */
#include "Core/Models/UndoIdentityModels.h"

#include "Core/Models/CanonicalUuid.h"
#include "Core/Models/ModelHashing.h"
#include "Core/Models/RawValueLookup.h"

#include <array>

// ---- RefComparisonResult

int RefComparisonResult::totalAdditions() const {
    // Summed afresh from `changedFiles` on each call, so the total follows later changes to the
    // list. Files with 3, 0 and 4 additions give 7; an empty list gives 0.
    int total = 0;
    for (const FileChange& file : changedFiles) total += file.additions;
    return total;
}

int RefComparisonResult::totalDeletions() const {
    int total = 0;
    for (const FileChange& file : changedFiles) total += file.deletions;
    return total;
}

// ---- GitUndoAction

namespace {

// The type does not offer its cases to callers; the lookup by raw value still needs them.
constexpr std::array<GitUndoAction::Kind, 9> undoKindCases = {
    GitUndoAction::Kind::commit,    GitUndoAction::Kind::checkout, GitUndoAction::Kind::reset,
    GitUndoAction::Kind::deleteBranch, GitUndoAction::Kind::stage, GitUndoAction::Kind::unstage,
    GitUndoAction::Kind::stashSave, GitUndoAction::Kind::merge,    GitUndoAction::Kind::reflogFallback,
};

}  // namespace

QString rawValue(GitUndoAction::Kind kind) {
    // There is no default case, so a compiler that checks switches can warn when a new kind lacks
    // a label. The texts must stay distinct, or a label could no longer be turned back into one
    // kind.
    switch (kind) {
    case GitUndoAction::Kind::commit: return QStringLiteral("Commit");
    case GitUndoAction::Kind::checkout: return QStringLiteral("Switch Branch");
    case GitUndoAction::Kind::reset: return QStringLiteral("Reset");
    case GitUndoAction::Kind::deleteBranch: return QStringLiteral("Delete Branch");
    case GitUndoAction::Kind::stage: return QStringLiteral("Stage");
    case GitUndoAction::Kind::unstage: return QStringLiteral("Unstage");
    case GitUndoAction::Kind::stashSave: return QStringLiteral("Save Stash");
    case GitUndoAction::Kind::merge: return QStringLiteral("Merge");
    case GitUndoAction::Kind::reflogFallback: return QStringLiteral("Git Operation");
    }
    Q_UNREACHABLE();
}

std::optional<GitUndoAction::Kind> gitUndoActionKindFromRawValue(QStringView text) {
    // Only kinds listed in `undoKindCases` can be found. A new kind needs an entry there as well
    // as a label in rawValue; text that matches no label gives no value.
    return enumFromRawValue<GitUndoAction::Kind>(undoKindCases, text);
}

size_t qHash(GitUndoAction::Kind kind, size_t seed) {
    return qHash(rawValue(kind), seed);
}

size_t qHash(const GitUndoAction& action, size_t seed) {
    // Hash only what operator== compares. A field left out merely costs collisions, but a hashed
    // value that equality ignored would let equal actions hash differently and be missed in a
    // QHash or QSet.
    return qHashMulti(seed, action.id, action.kind, action.title, action.detail, action.previousHeadSHA,
                      qHashOptional(action.previousBranchName, seed),
                      qHashOptional(action.affectedBranchName, seed), action.affectedPaths, action.timestamp,
                      qHashOptional(action.repositoryID, seed), action.leftBranchName, action.leftHeadSHA);
}

// ---- GitIdentityProfile

namespace {

// A required string member: present, not null and of string type.
std::optional<QString> requiredString(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    // toString() on a missing, null or numeric value would give an empty string, so the type test
    // is what tells a bad member from one that is really empty.
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

}  // namespace

size_t qHash(const GitIdentityProfile& profile, size_t seed) {
    return qHashMulti(seed, profile.id, profile.label, profile.userName, profile.userEmail, profile.signingKey,
                      profile.gpgFormat);
}

QJsonObject toJson(const GitIdentityProfile& profile) {
    // Empty settings are written too, as empty strings: the decoder refuses an object that lacks a
    // key, so leaving out an unset signing key would make the profile unreadable.
    return QJsonObject{
        {QStringLiteral("id"), CanonicalUuid::toText(profile.id)},
        {QStringLiteral("label"), profile.label},
        {QStringLiteral("userName"), profile.userName},
        {QStringLiteral("userEmail"), profile.userEmail},
        {QStringLiteral("signingKey"), profile.signingKey},
        {QStringLiteral("gpgFormat"), profile.gpgFormat},
    };
}

std::optional<GitIdentityProfile> gitIdentityProfileFromJson(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.toObject();

    const auto idText = requiredString(object, QLatin1StringView("id"));
    // The id has two ways to fail, a member that is no string and a text that is no canonical
    // UUID; both end as an empty optional for the check below.
    const auto id = idText ? CanonicalUuid::fromText(*idText) : std::nullopt;
    const auto label = requiredString(object, QLatin1StringView("label"));
    const auto userName = requiredString(object, QLatin1StringView("userName"));
    const auto userEmail = requiredString(object, QLatin1StringView("userEmail"));
    const auto signingKey = requiredString(object, QLatin1StringView("signingKey"));
    const auto gpgFormat = requiredString(object, QLatin1StringView("gpgFormat"));
    if (!id || !label || !userName || !userEmail || !signingKey || !gpgFormat) return std::nullopt;

    // Positional, so the order must match the declaration order of the struct. The last five
    // fields are all strings, and swapping two of them would still compile.
    return GitIdentityProfile{*id, *label, *userName, *userEmail, *signingKey, *gpgFormat};
}

// ---- RepoGitIdentity

const RepoGitIdentity& RepoGitIdentity::empty() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // It is const because every caller shares this one object.
    static const RepoGitIdentity identity;
    return identity;
}
