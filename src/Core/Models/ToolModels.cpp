/*
 * Gives the tool records their raw texts, the way back from text to enum, and their hashes.
 * Parsing tries each enumerator's rawValue() in turn, so both directions share one table of words.
 * The record hashes call the enum hashes defined here for their category or state field.
 */
#include "Core/Models/ToolModels.h"

#include "Core/Models/ShortCommitID.h"

#include <QHashFunctions>

QString rawValue(ExternalDevApp::Category category) {
    switch (category) {
    case ExternalDevApp::Category::editor: return QStringLiteral("editor");
    case ExternalDevApp::Category::diffTool: return QStringLiteral("diffTool");
    case ExternalDevApp::Category::mergeTool: return QStringLiteral("mergeTool");
    }
    // A value outside the enumerators gives a null string here.
    return {};
}

std::optional<ExternalDevApp::Category> externalDevAppCategoryFromRawValue(QStringView raw) {
    using Category = ExternalDevApp::Category;
    // The match is exact and case-sensitive: "diffTool" is found, "difftool" is not. A new
    // category must be added to this list as well as to rawValue().
    for (const auto category : {Category::editor, Category::diffTool, Category::mergeTool})
        if (rawValue(category) == raw) return category;
    return std::nullopt;
}

size_t qHash(ExternalDevApp::Category category, size_t seed) noexcept {
    // The cast selects Qt's hash for int; passing the enum itself would call this same function
    // without end.
    return qHash(static_cast<int>(category), seed);
}

size_t qHash(const ExternalDevApp& app, size_t seed) {
    // Hashing has_value() beside the value lets an absent launcher and a present but empty one
    // hash differently, as operator== also tells them apart.
    return qHashMulti(seed, app.name, app.bundleID, app.cliExecutable.has_value(),
                      app.cliExecutable.value_or(QString()), app.appURL.has_value(), app.appURL.value_or(QUrl()),
                      app.category);
}

size_t qHash(const SSHKeyInfo& key, size_t seed) {
    return qHashMulti(seed, key.name, key.keyType, key.comment, key.fingerprint, key.publicKeyPath,
                      key.privateKeyPath, key.publicKeyContent);
}

QString SubmoduleDetail::shortSHA() const {
    return shortCommitID(commitSHA);
}

QString rawValue(SubmoduleDetail::State state) {
    switch (state) {
    case SubmoduleDetail::State::clean: return QStringLiteral("Clean");
    case SubmoduleDetail::State::modified: return QStringLiteral("Modified");
    case SubmoduleDetail::State::uninitialized: return QStringLiteral("Uninitialized");
    case SubmoduleDetail::State::conflict: return QStringLiteral("Conflict");
    }
    return {};
}

std::optional<SubmoduleDetail::State> submoduleDetailStateFromRawValue(QStringView raw) {
    using State = SubmoduleDetail::State;
    for (const auto state : {State::clean, State::modified, State::uninitialized, State::conflict})
        if (rawValue(state) == raw) return state;
    return std::nullopt;
}

size_t qHash(SubmoduleDetail::State state, size_t seed) noexcept {
    return qHash(static_cast<int>(state), seed);
}

size_t qHash(const SubmoduleDetail& submodule, size_t seed) {
    return qHashMulti(seed, submodule.name, submodule.path, submodule.url, submodule.commitSHA, submodule.branch,
                      submodule.state);
}

size_t qHash(const GitHookItem& hook, size_t seed) {
    // Null and empty QStrings compare equal and hash alike, so neither the hash nor operator==
    // separates an unreadable hook from an empty one; that takes content.isNull().
    return qHashMulti(seed, hook.name, hook.path, hook.isEnabled, hook.isSample, hook.isHusky, hook.content);
}
