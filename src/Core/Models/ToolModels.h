#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// Every field has a default, so designated initialisers may leave any field out.

// An external application that opens files, folders or diffs; its identity is its name.
struct ExternalDevApp {
    enum class Category { editor, diffTool, mergeTool };

    QString name{};  // also its name in the applications folders
    QString bundleID{};
    std::optional<QString> cliExecutable{};  // path of its command-line launcher
    std::optional<QUrl> appURL{};            // where it was found; absent when not found
    Category category = Category::editor;

    QString id() const { return name; }
    // Only whether a location was found counts: neither the location's existence nor the launcher.
    bool isInstalled() const { return appURL.has_value(); }
    bool operator==(const ExternalDevApp&) const = default;
};
QString rawValue(ExternalDevApp::Category);
std::optional<ExternalDevApp::Category> externalDevAppCategoryFromRawValue(QStringView);
size_t qHash(ExternalDevApp::Category, size_t seed = 0) noexcept;
size_t qHash(const ExternalDevApp&, size_t seed = 0);

// One SSH key pair in the user's SSH folder; its identity is its public key's path.
struct SSHKeyInfo {
    QString name{};         // file name without ".pub"
    QString keyType{};      // first word of the public key text
    QString comment{};      // end of the public key text; empty when none
    QString fingerprint{};  // as ssh-keygen prints it, trimmed
    QString publicKeyPath{};
    QString privateKeyPath{};
    QString publicKeyContent{};

    QString id() const { return publicKeyPath; }
    bool operator==(const SSHKeyInfo&) const = default;
};
size_t qHash(const SSHKeyInfo&, size_t seed = 0);

// One submodule of the open repository with its state; its identity is its path.
struct SubmoduleDetail {
    // The raw values double as the labels shown.
    enum class State { clean, modified, uninitialized, conflict };

    QString name{};
    QString path{};
    QString url{};
    QString commitSHA{};
    QString branch{};  // empty when none is configured
    State state = State::clean;

    QString id() const { return path; }
    QString shortSHA() const;
    bool operator==(const SubmoduleDetail&) const = default;
};
QString rawValue(SubmoduleDetail::State);
std::optional<SubmoduleDetail::State> submoduleDetailStateFromRawValue(QStringView);
size_t qHash(SubmoduleDetail::State, size_t seed = 0) noexcept;
size_t qHash(const SubmoduleDetail&, size_t seed = 0);

// One hook script of the open repository, from git's hooks folder or the Husky folder; its identity is
// its path.
struct GitHookItem {
    QString name{};  // file name; ".husky/" in front for a Husky hook
    QString path{};
    bool isEnabled = false;  // executable and not a sample
    bool isSample = false;   // one of git's "*.sample" hooks
    bool isHusky = false;
    QString content{};  // the whole text; the null text (not an empty one) when it could not be read as it is

    QString id() const { return path; }
    bool operator==(const GitHookItem&) const = default;
};
size_t qHash(const GitHookItem&, size_t seed = 0);
