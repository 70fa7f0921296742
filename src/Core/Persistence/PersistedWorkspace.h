#pragma once

// The shape of the workspace file: the library's folders and repositories, the open tabs, the commit
// templates, the folder order and the identity profiles. These records exist only on the way between the
// workspace store and the file, so they have no equality, hashing or identity of their own.
//
// The JSON form is strict: a required key that is missing or null, a value of the wrong JSON type or a
// UUID that is not in the canonical 36-character form makes the whole document unreadable, and nothing of a
// partly valid document is used. An optional key that is missing or null is absent, and an absent value is
// written by leaving its key out. Unknown keys are ignored, so they are gone after the next save. Enum
// values travel as plain strings (`tintRawValue`, `folderSortOrderRawValue`): one that names no case still
// reads, and the store picks the fallback.

#include "Core/Models/CommitMessageTemplate.h"
#include "Core/Models/UndoIdentityModels.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct PersistedLogicalFolder {
    QUuid id{};  // the same as its LogicalFolder's
    QString name{};
    QString subtitle{};
    QString symbolName{};
    QString tintRawValue{};  // a FolderTint's raw value, or any text
    bool isExpanded = false;
    std::optional<QUuid> defaultIdentityID{};
};

struct PersistedRepositoryRef {
    QUuid id{};  // the same as its RepositoryItem's
    QString name{};
    QString localPath{};  // as the store keeps it, a leading "~" included
    std::optional<QUuid> logicalFolderID{};
    bool isFavorite = false;
};

// References between the lists (tabs, active repository, folder, identity, template) are not checked
// here: one that names nothing still reads, and the store resolves it.
struct PersistedWorkspace {
    QList<PersistedLogicalFolder> logicalFolders{};
    QList<PersistedRepositoryRef> repositories{};
    QList<QUuid> openTabIDs{};  // in tab order
    std::optional<QUuid> activeRepositoryID{};
    QList<CommitMessageTemplate> commitTemplates{};
    std::optional<QUuid> selectedTemplateID{};
    std::optional<QString> folderSortOrderRawValue{};  // a FolderSortOrder's raw value, or any text
    std::optional<QList<GitIdentityProfile>> identityProfiles{};
};

QJsonObject toJson(const PersistedLogicalFolder& folder);
std::optional<PersistedLogicalFolder> persistedLogicalFolderFromJson(const QJsonValue& json);

QJsonObject toJson(const PersistedRepositoryRef& repository);
std::optional<PersistedRepositoryRef> persistedRepositoryRefFromJson(const QJsonValue& json);

QJsonObject toJson(const PersistedWorkspace& workspace);
std::optional<PersistedWorkspace> persistedWorkspaceFromJson(const QJsonValue& json);

// The whole file: UTF-8, pretty-printed, the keys of every object in ascending order, so that saving the
// same workspace twice gives the same bytes. Reading takes any valid JSON layout whose top level is an
// object.
QByteArray encodeWorkspaceDocument(const PersistedWorkspace& workspace);
std::optional<PersistedWorkspace> decodeWorkspaceDocument(const QByteArray& bytes);
