/*
 * Turns the saved workspace into an indented JSON document and back. Encoding builds the object
 * from its nested records upward, and decoding walks the same tree down through
 * StrictObjectReader. Decoding is all or nothing: a refused field makes its record unreadable, an
 * unreadable record makes its list fail, and a failed list makes the whole workspace fail. The
 * keys written and the keys read must therefore stay in step.
 */
#include "Core/Persistence/PersistedWorkspace.h"

#include "Core/Models/CanonicalUuid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Reads the fields of one JSON object by the file's rules. QJsonValue's toBool() and friends quietly accept
// a value of the wrong type, so every read checks the type first; the first broken rule marks the whole
// object unreadable and the caller drops it.
class StrictObjectReader {
public:
    // Only a reference is kept, so the object has to outlive the reader. That is why the decoders
    // first store toObject() in a local variable; passing the temporary directly would leave the
    // reference dangling.
    explicit StrictObjectReader(const QJsonObject& object) : m_object(object) {}

    // Ask this only after the last read, since each read may still turn it false.
    bool isValid() const { return m_valid; }

    QString string(QLatin1String key) {
        const QJsonValue value = m_object.value(key);
        if (!value.isString()) return fail<QString>();
        return value.toString();
    }

    bool boolean(QLatin1String key) {
        const QJsonValue value = m_object.value(key);
        if (!value.isBool()) return fail<bool>();
        return value.toBool();
    }

    // A missing key, a value of another type and a malformed text all fail alike in uuidFrom.
    QUuid uuid(QLatin1String key) { return uuidFrom(m_object.value(key)); }

    std::optional<QString> optionalString(QLatin1String key) {
        const QJsonValue value = m_object.value(key);
        // Three outcomes: a missing or null key is a valid "none", a string is the value, and
        // anything else fails in string() and makes the whole object unreadable instead of passing
        // as "none".
        if (isAbsent(value)) return std::nullopt;
        return string(key);
    }

    std::optional<QUuid> optionalUuid(QLatin1String key) {
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value)) return std::nullopt;
        return uuidFrom(value);
    }

    QList<QUuid> uuidList(QLatin1String key) {
        // Text without a canonical UUID is refused by the decoder, and with it the whole list: a
        // bad tab id is not skipped.
        return list<QUuid>(key, [](const QJsonValue& element) { return CanonicalUuid::fromText(textOf(element)); });
    }

    // `decode` turns one element into std::optional<T>; an element it refuses makes the list unreadable.
    template <typename T, typename Decode>
    QList<T> list(QLatin1String key, Decode decode) {
        const QJsonValue value = m_object.value(key);
        // A required list may be empty but not missing: [] passes, while an absent key fails.
        if (!value.isArray()) return fail<QList<T>>();
        QList<T> elements;
        const QJsonArray array = value.toArray();
        elements.reserve(array.size());
        for (const QJsonValue& element : array) {
            std::optional<T> decoded = decode(element);
            // One refused element fails the list, not just itself. If the second of three
            // repositories has "isFavorite": "yes", its decoder gives nothing, the list fails here
            // and so does the workspace. Skipping it would silently lose a repository at the next
            // save.
            if (!decoded) return fail<QList<T>>();
            elements.append(std::move(*decoded));
        }
        return elements;
    }

    template <typename T, typename Decode>
    std::optional<QList<T>> optionalList(QLatin1String key, Decode decode) {
        // Keeps "never written" apart from "written but empty": no key gives no value, while []
        // gives a list with no elements.
        if (isAbsent(m_object.value(key))) return std::nullopt;
        return list<T>(key, decode);
    }

private:
    // QJsonObject::value gives undefined for a missing key. An explicit null is treated the same
    // way.
    static bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

    // A non-string gives a text that is never a canonical UUID.
    static QString textOf(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }

    QUuid uuidFrom(const QJsonValue& value) {
        const std::optional<QUuid> uuid = CanonicalUuid::fromText(textOf(value));
        if (!uuid) return fail<QUuid>();
        return *uuid;
    }

    template <typename T>
    T fail() {
        // Never set back to true, so one failure outlasts any number of good reads after it. The
        // default value returned is only a filler that lets the caller finish building its record.
        m_valid = false;
        return T();
    }

    // Not a copy; see the constructor for the lifetime this asks for.
    const QJsonObject& m_object;
    bool m_valid = true;
};

template <typename T>
std::optional<T> validOrNothing(const StrictObjectReader& reader, T value) {
    // The record may hold fillers from failed reads, so this check must stand between building it
    // and handing it out.
    if (!reader.isValid()) return std::nullopt;
    return value;
}

void insertIfPresent(QJsonObject& object, QLatin1String key, const std::optional<QUuid>& uuid) {
    // An absent id leaves its key out instead of writing null. The reader accepts both.
    if (uuid) object.insert(key, CanonicalUuid::toText(*uuid));
}

template <typename T, typename Encode>
QJsonArray arrayOf(const QList<T>& elements, Encode encode) {
    QJsonArray array;
    // Keeps the order of the list, so tabs and folders come back in the order they were saved.
    for (const T& element : elements) array.append(encode(element));
    return array;
}

template <typename T>
QJsonArray arrayOf(const QList<T>& elements) {
    // A lambda, because toJson is overloaded and its bare name could not be passed as a template
    // argument; here the element type picks the overload.
    return arrayOf(elements, [](const T& element) { return toJson(element); });
}

}  // namespace

// ---- PersistedLogicalFolder

QJsonObject toJson(const PersistedLogicalFolder& folder) {
    // These six keys are required when reading, so they are written even when their text is empty.
    QJsonObject object{
        {QLatin1String("id"), CanonicalUuid::toText(folder.id)},
        {QLatin1String("name"), folder.name},
        {QLatin1String("subtitle"), folder.subtitle},
        {QLatin1String("symbolName"), folder.symbolName},
        {QLatin1String("tintRawValue"), folder.tintRawValue},
        {QLatin1String("isExpanded"), folder.isExpanded},
    };
    insertIfPresent(object, QLatin1String("defaultIdentityID"), folder.defaultIdentityID);
    return object;
}

std::optional<PersistedLogicalFolder> persistedLogicalFolderFromJson(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.toObject();
    StrictObjectReader reader(object);
    // Every field is read even after one has failed. That does no harm, because the failure is
    // remembered and the finished record is then discarded.
    PersistedLogicalFolder folder{
        .id = reader.uuid(QLatin1String("id")),
        .name = reader.string(QLatin1String("name")),
        .subtitle = reader.string(QLatin1String("subtitle")),
        .symbolName = reader.string(QLatin1String("symbolName")),
        .tintRawValue = reader.string(QLatin1String("tintRawValue")),
        .isExpanded = reader.boolean(QLatin1String("isExpanded")),
        .defaultIdentityID = reader.optionalUuid(QLatin1String("defaultIdentityID")),
    };
    // All reads are done by now, so the reader's verdict covers every field, the optional one
    // included.
    return validOrNothing(reader, std::move(folder));
}

// ---- PersistedRepositoryRef

QJsonObject toJson(const PersistedRepositoryRef& repository) {
    QJsonObject object{
        {QLatin1String("id"), CanonicalUuid::toText(repository.id)},
        {QLatin1String("name"), repository.name},
        {QLatin1String("localPath"), repository.localPath},
        {QLatin1String("isFavorite"), repository.isFavorite},
    };
    insertIfPresent(object, QLatin1String("logicalFolderID"), repository.logicalFolderID);
    return object;
}

std::optional<PersistedRepositoryRef> persistedRepositoryRefFromJson(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.toObject();
    StrictObjectReader reader(object);
    // Only the folder id may be missing: without it the repository simply names no folder. A
    // folder id that is present but malformed still makes the record unreadable.
    PersistedRepositoryRef repository{
        .id = reader.uuid(QLatin1String("id")),
        .name = reader.string(QLatin1String("name")),
        .localPath = reader.string(QLatin1String("localPath")),
        .logicalFolderID = reader.optionalUuid(QLatin1String("logicalFolderID")),
        .isFavorite = reader.boolean(QLatin1String("isFavorite")),
    };
    return validOrNothing(reader, std::move(repository));
}

// ---- PersistedWorkspace

QJsonObject toJson(const PersistedWorkspace& workspace) {
    QJsonObject object{
        {QLatin1String("logicalFolders"), arrayOf(workspace.logicalFolders)},
        {QLatin1String("repositories"), arrayOf(workspace.repositories)},
        {QLatin1String("openTabIDs"), arrayOf(workspace.openTabIDs, CanonicalUuid::toText)},
        {QLatin1String("commitTemplates"),
         arrayOf(workspace.commitTemplates, [](const CommitMessageTemplate& t) { return t.toJson(); })},
    };
    // The keys from here on are optional, and an unset value leaves no trace in the document.
    insertIfPresent(object, QLatin1String("activeRepositoryID"), workspace.activeRepositoryID);
    insertIfPresent(object, QLatin1String("selectedTemplateID"), workspace.selectedTemplateID);
    if (workspace.folderSortOrderRawValue)
        object.insert(QLatin1String("folderSortOrderRawValue"), *workspace.folderSortOrderRawValue);
    // Tests for presence, not for content: an empty list of profiles is written as [] and so reads
    // back as present.
    if (workspace.identityProfiles)
        object.insert(QLatin1String("identityProfiles"), arrayOf(*workspace.identityProfiles));
    return object;
}

std::optional<PersistedWorkspace> persistedWorkspaceFromJson(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.toObject();
    StrictObjectReader reader(object);
    // Only keys named here are looked up. An unknown key in the document causes no failure, but it
    // is not kept either and is gone after the next save. A field added later should be read as
    // optional, or documents saved before it would no longer decode.
    PersistedWorkspace workspace{
        .logicalFolders =
            reader.list<PersistedLogicalFolder>(QLatin1String("logicalFolders"), persistedLogicalFolderFromJson),
        .repositories =
            reader.list<PersistedRepositoryRef>(QLatin1String("repositories"), persistedRepositoryRefFromJson),
        .openTabIDs = reader.uuidList(QLatin1String("openTabIDs")),
        .activeRepositoryID = reader.optionalUuid(QLatin1String("activeRepositoryID")),
        .commitTemplates =
            reader.list<CommitMessageTemplate>(QLatin1String("commitTemplates"), CommitMessageTemplate::fromJson),
        .selectedTemplateID = reader.optionalUuid(QLatin1String("selectedTemplateID")),
        .folderSortOrderRawValue = reader.optionalString(QLatin1String("folderSortOrderRawValue")),
        .identityProfiles =
            reader.optionalList<GitIdentityProfile>(QLatin1String("identityProfiles"), gitIdentityProfileFromJson),
    };
    return validOrNothing(reader, std::move(workspace));
}

// ---- The document

QByteArray encodeWorkspaceDocument(const PersistedWorkspace& workspace) {
    // QJsonObject keeps its keys sorted, so the indented form lists every object's keys in ascending order.
    return QJsonDocument(toJson(workspace)).toJson(QJsonDocument::Indented);
}

std::optional<PersistedWorkspace> decodeWorkspaceDocument(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty or cut-off bytes are a parse error. A valid document whose top level is an array
    // passes the first test and is stopped by the second.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return persistedWorkspaceFromJson(document.object());
}
