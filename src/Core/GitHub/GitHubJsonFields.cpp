/*
 * Turns reply bytes into a JSON object or list and hands out its members one at a time, checking
 * the type before converting. The check carries the strictness: Qt's own toString(), toBool() and
 * toObject() answer a mismatch with an empty or false value instead of an error. Document readers
 * go through parsed(), integer readers through wholeNumber(), and a bad member ends in fail(). No
 * state is kept between calls.
 */
#include "Core/GitHub/GitHubJsonFields.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include <cmath>

namespace GitHubJsonFields {

namespace {

// Being noreturn, it lets a reader use the value straight after its check, as requiredInteger()
// does when it dereferences the number.
[[noreturn]] void fail(const char* key, const char* expected) {
    throw GitHubError::undecodableReply(QStringLiteral("“%1” is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

QJsonDocument parsed(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) throw GitHubError::undecodableReply(error.errorString());
    return document;
}

// Qt gives Undefined for a missing key and Null for a written null. False, 0 and "" are neither,
// so they count as present.
bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// Qt keeps a whole number that fits 64 bits as an integer; a fractional or huge number comes as a double.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong) return variant.toLongLong();
    const double number = value.toDouble();
    constexpr double exactLimit = 9007199254740992.0;  // 2^53: beyond it a double is no exact id
    // 2.5 fails the first test, since its truncation is 2; 1e300 passes that one and fails the
    // second.
    if (std::trunc(number) != number || std::fabs(number) > exactLimit) return std::nullopt;
    return qint64(number);
}

}  // namespace

QJsonObject objectDocument(const QByteArray& bytes) {
    const QJsonDocument document = parsed(bytes);
    // object() on a list document would give an empty object, and the fault would then surface as
    // some missing member, or not at all where the members are optional.
    if (!document.isObject()) throw GitHubError::undecodableReply(QStringLiteral("the reply is not an object"));
    return document.object();
}

QJsonArray arrayDocument(const QByteArray& bytes) {
    const QJsonDocument document = parsed(bytes);
    if (!document.isArray()) throw GitHubError::undecodableReply(QStringLiteral("the reply is not a list"));
    return document.array();
}

QString requiredString(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) fail(key, "a string");
    return value.toString();
}

// An empty string is a present value: "" comes back as an empty QString, not as nullopt.
std::optional<QString> optionalString(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (isAbsent(value)) return std::nullopt;
    if (!value.isString()) fail(key, "a string");
    return value.toString();
}

qint64 requiredInteger(const QJsonObject& object, const char* key) {
    const auto number = wholeNumber(object.value(QLatin1String(key)));
    if (!number) fail(key, "a whole number");
    return *number;
}

std::optional<qint64> optionalInteger(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    // Absence is settled before wholeNumber() runs, because its nullopt means "not a whole number"
    // and would otherwise make a missing member and the string "5" look the same.
    if (isAbsent(value)) return std::nullopt;
    const auto number = wholeNumber(value);
    if (!number) fail(key, "a whole number");
    return number;
}

bool requiredBool(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isBool()) fail(key, "true or false");
    return value.toBool();
}

std::optional<bool> optionalBool(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (isAbsent(value)) return std::nullopt;
    if (!value.isBool()) fail(key, "true or false");
    return value.toBool();
}

QJsonObject requiredObject(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isObject()) fail(key, "an object");
    return value.toObject();
}

QJsonArray requiredArray(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray()) fail(key, "a list");
    return value.toArray();
}

// An empty list is present and comes back as an empty array; nullopt is kept for a missing or null
// member.
std::optional<QJsonArray> optionalArray(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (isAbsent(value)) return std::nullopt;
    if (!value.isArray()) fail(key, "a list");
    return value.toArray();
}

}  // namespace GitHubJsonFields
