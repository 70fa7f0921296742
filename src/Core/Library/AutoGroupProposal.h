#pragma once

// The records of automatic grouping: how to group, where a proposed folder comes from, and one proposed
// folder with the repositories it would hold.

#include "Core/Models/LibraryModels.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

enum class AutoGroupStrategy { smart, parentFolder, namePrefix };
QString rawValue(AutoGroupStrategy);  // also the mode picker's title
std::optional<AutoGroupStrategy> autoGroupStrategyFromRawValue(QStringView);
const QList<AutoGroupStrategy>& allAutoGroupStrategies();
size_t qHash(AutoGroupStrategy strategy, size_t seed = 0);

// Where a proposal comes from: a folder on disk (its path, "~" for the home folder) or a shared name
// prefix (the prefix followed by "*").
struct AutoGroupSource {
    enum class Kind { subfolder, namePrefix };
    Kind kind = Kind::subfolder;
    QString text{};  // the path or the pattern

    static AutoGroupSource subfolder(const QString& path) { return {Kind::subfolder, path}; }
    static AutoGroupSource namePrefix(const QString& pattern) { return {Kind::namePrefix, pattern}; }

    bool operator==(const AutoGroupSource&) const = default;
};
size_t qHash(const AutoGroupSource& source, size_t seed = 0);

struct AutoGroupProposal {
    QString id{};        // "folder:" + the parent path, or "prefix:" + the prefix; unique within one result
    QString folderName{};  // a matching existing folder's name, else the proposed name
    QString detail{};    // the line under the name
    AutoGroupSource source{};
    bool isRootContainer = false;  // a parent folder that is "/", the home folder, or holds other repositories' folders
    std::optional<QUuid> existingFolderID{};
    QList<RepositoryItem> repositories{};  // in name order

    bool operator==(const AutoGroupProposal&) const = default;
};
size_t qHash(const AutoGroupProposal& proposal, size_t seed = 0);
