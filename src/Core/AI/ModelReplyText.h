#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Reading what a model answered. Models wrap what was asked for in prose or code fences, so the readers
// cut the requested part out first and are strict about what they then find.
namespace ModelReplyText {

// The JSON object of a reply asked for as strict JSON, taken from its first "{" through its last "}" (the
// whole reply when either is missing); none when the last "}" stands before the first "{" or the text is
// not one JSON object.
std::optional<QJsonObject> jsonObject(const QString& reply);

// A member that must be a string; none when it is absent or of another type.
std::optional<QString> requiredString(const QJsonObject& object, QStringView key);
// A member that may be absent or null (`fallback` then) but is otherwise a string; none for another type.
std::optional<QString> optionalString(const QJsonObject& object, QStringView key, const QString& fallback);
// A member that may be absent or null (an empty list then) but is otherwise an array of strings; none for
// anything else.
std::optional<QStringList> optionalStringList(const QJsonObject& object, QStringView key);

// The reply trimmed and, when the whole of it is one fenced code block, the text inside the fence (the
// opening fence's language tag dropped).
QString withoutEnclosingFence(const QString& reply);

}
