#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Strict reading of the members of a GitLab reply. A required member must be present, not null and of its
// JSON type; an optional one is absent when missing or null and must otherwise be of its type. Integers
// must be whole numbers a double holds exactly (|n| <= 2^53), so an id is never rounded or wrapped.
// Every violation throws GitLabError::undecodable naming the member.
namespace GitLabJSONReader {

QJsonArray array(const QByteArray& body);
QJsonObject object(const QByteArray& body);
QJsonObject object(const QJsonValue& element);

qint64 integer(const QJsonObject& object, QLatin1StringView key);
QString string(const QJsonObject& object, QLatin1StringView key);
bool boolean(const QJsonObject& object, QLatin1StringView key);
QJsonObject nestedObject(const QJsonObject& object, QLatin1StringView key);
QJsonArray nestedArray(const QJsonObject& object, QLatin1StringView key);

std::optional<qint64> optionalInteger(const QJsonObject& object, QLatin1StringView key);
std::optional<double> optionalNumber(const QJsonObject& object, QLatin1StringView key);
std::optional<QString> optionalString(const QJsonObject& object, QLatin1StringView key);
std::optional<bool> optionalBoolean(const QJsonObject& object, QLatin1StringView key);
std::optional<QJsonObject> optionalObject(const QJsonObject& object, QLatin1StringView key);

}  // namespace GitLabJSONReader
