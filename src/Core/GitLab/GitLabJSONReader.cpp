/*
 * Turns the bytes of a reply into JSON values whose type has been checked, or throws. array() and
 * object() parse a whole body through document(); the member readers then take a value out of an
 * object through present() or, for the optional ones, presentIfAny(), and check its type before
 * converting it. That check comes first because Qt's conversions don't fail: on a value of another
 * type they return a default such as an empty string, false or 0.
 */
#include "Core/GitLab/GitLabJSONReader.h"

#include "Core/GitLab/GitLabError.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

constexpr double largestExactInteger = 9007199254740992.0;  // 2^53

[[noreturn]] void fail(const QString& detail) { throw GitLabError::undecodable(detail); }

QJsonDocument document(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) fail(QStringLiteral("the reply is not JSON"));
    return parsed;
}

// A missing key gives Undefined and an explicit null gives Null; both count as missing here, so {}
// and {"id": null} fail alike.
QJsonValue present(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) fail(QStringLiteral("\u201C%1\u201D is missing").arg(key));
    return value;
}

// Empty only for a missing or null member. A value of the wrong type is passed on, so the caller
// must still check it: a description of null is absent, one of 5 is an error.
std::optional<QJsonValue> presentIfAny(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return value;
}

[[noreturn]] void wrongType(QLatin1StringView key, const char* expected) {
    fail(QStringLiteral("\u201C%1\u201D is not %2").arg(key, QLatin1String(expected)));
}

// 12.0 passes and 12.5 fails, as truncating it gives 12. The range check must come before the
// cast, because converting a double that qint64 can't hold, such as 1e300, is undefined behaviour.
qint64 wholeNumber(const QJsonValue& value, QLatin1StringView key) {
    if (!value.isDouble()) wrongType(key, "a number");
    const double number = value.toDouble();
    if (std::trunc(number) != number || std::fabs(number) > largestExactInteger)
        wrongType(key, "a whole number in range");
    return qint64(number);
}

}  // namespace

namespace GitLabJSONReader {

QJsonArray array(const QByteArray& body) {
    const QJsonDocument parsed = document(body);
    // Without this test, array() on a document holding an object would return an empty array, and
    // an object reply would look like a list without entries.
    if (!parsed.isArray()) fail(QStringLiteral("the reply is not a list"));
    return parsed.array();
}

QJsonObject object(const QByteArray& body) {
    const QJsonDocument parsed = document(body);
    if (!parsed.isObject()) fail(QStringLiteral("the reply is not an object"));
    return parsed.object();
}

QJsonObject object(const QJsonValue& element) {
    if (!element.isObject()) fail(QStringLiteral("a list element is not an object"));
    return element.toObject();
}

qint64 integer(const QJsonObject& object, QLatin1StringView key) { return wholeNumber(present(object, key), key); }

QString string(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = present(object, key);
    if (!value.isString()) wrongType(key, "a string");
    return value.toString();
}

bool boolean(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = present(object, key);
    if (!value.isBool()) wrongType(key, "true or false");
    return value.toBool();
}

QJsonObject nestedObject(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = present(object, key);
    if (!value.isObject()) wrongType(key, "an object");
    return value.toObject();
}

QJsonArray nestedArray(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = present(object, key);
    if (!value.isArray()) wrongType(key, "a list");
    return value.toArray();
}

std::optional<qint64> optionalInteger(const QJsonObject& object, QLatin1StringView key) {
    const auto value = presentIfAny(object, key);
    if (!value) return std::nullopt;
    return wholeNumber(*value, key);
}

// Unlike optionalInteger, fractions and magnitudes beyond 2^53 pass, since only the JSON type is
// checked.
std::optional<double> optionalNumber(const QJsonObject& object, QLatin1StringView key) {
    const auto value = presentIfAny(object, key);
    if (!value) return std::nullopt;
    if (!value->isDouble()) wrongType(key, "a number");
    return value->toDouble();
}

std::optional<QString> optionalString(const QJsonObject& object, QLatin1StringView key) {
    const auto value = presentIfAny(object, key);
    if (!value) return std::nullopt;
    if (!value->isString()) wrongType(key, "a string");
    return value->toString();
}

std::optional<bool> optionalBoolean(const QJsonObject& object, QLatin1StringView key) {
    const auto value = presentIfAny(object, key);
    if (!value) return std::nullopt;
    if (!value->isBool()) wrongType(key, "true or false");
    return value->toBool();
}

std::optional<QJsonObject> optionalObject(const QJsonObject& object, QLatin1StringView key) {
    const auto value = presentIfAny(object, key);
    if (!value) return std::nullopt;
    if (!value->isObject()) wrongType(key, "an object");
    return value->toObject();
}

}  // namespace GitLabJSONReader
