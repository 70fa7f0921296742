#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// Strict reading of GitHub's JSON. A required member must be present, not null and of its JSON type; an
// optional one takes a missing member and null alike as absent, but a value of another type fails it.
// Integers must be whole numbers within 64 bits. Every failure throws GitHubError::undecodableReply
// naming the member.
namespace GitHubJsonFields {

QJsonObject objectDocument(const QByteArray& bytes);
QJsonArray arrayDocument(const QByteArray& bytes);

QString requiredString(const QJsonObject& object, const char* key);
std::optional<QString> optionalString(const QJsonObject& object, const char* key);
qint64 requiredInteger(const QJsonObject& object, const char* key);
std::optional<qint64> optionalInteger(const QJsonObject& object, const char* key);
bool requiredBool(const QJsonObject& object, const char* key);
std::optional<bool> optionalBool(const QJsonObject& object, const char* key);
QJsonObject requiredObject(const QJsonObject& object, const char* key);
QJsonArray requiredArray(const QJsonObject& object, const char* key);
std::optional<QJsonArray> optionalArray(const QJsonObject& object, const char* key);

// Every element of `array` read as an object by `decode`; one bad element fails the whole list.
template <typename Record>
QList<Record> decodeEach(const QJsonArray& array, const std::function<Record(const QJsonObject&)>& decode);

}  // namespace GitHubJsonFields

#include "Core/GitHub/GitHubError.h"

template <typename Record>
QList<Record> GitHubJsonFields::decodeEach(const QJsonArray& array,
                                           const std::function<Record(const QJsonObject&)>& decode) {
    QList<Record> records;
    records.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject()) throw GitHubError::undecodableReply(QStringLiteral("a list element is not an object"));
        records.append(decode(element.toObject()));
    }
    return records;
}
