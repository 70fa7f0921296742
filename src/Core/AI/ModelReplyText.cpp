/*
 * Turns a model's free-form reply into values a caller can use, keeping no state between calls. A
 * reply holding JSON goes through jsonObject, and the member readers then check one key at a time
 * in the object it returns. Plain text goes through withoutEnclosingFence instead. The JSON
 * readers report a mismatch as nullopt, while the fence reader hands back the trimmed text.
 */
#include "Core/AI/ModelReplyText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace ModelReplyText {

std::optional<QJsonObject> jsonObject(const QString& reply) {
    // In `Sure: {"a":1} ok` the braces stand at 6 and 12, so mid(6, 7) leaves `{"a":1}`. Two
    // separate objects are cut as one span, which then fails to parse.
    const qsizetype open = reply.indexOf(u'{');
    const qsizetype close = reply.lastIndexOf(u'}');
    QString text = reply;
    if (open >= 0 && close >= 0) {
        if (close < open) return std::nullopt;
        text = reply.mid(open, close - open + 1);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

std::optional<QString> requiredString(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject& object, QStringView key, const QString& fallback) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return fallback;
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<QStringList> optionalStringList(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return QStringList();
    if (!value.isArray()) return std::nullopt;
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        // One element of another type rejects the whole list, so a caller never gets a silently
        // shortened one.
        if (!element.isString()) return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

QString withoutEnclosingFence(const QString& reply) {
    const QString fence = QStringLiteral("```");
    const QString text = reply.trimmed();
    // The length check keeps the two fences from sharing backticks: a lone "```" both starts and
    // ends with one.
    if (text.size() < 2 * fence.size() || !text.startsWith(fence) || !text.endsWith(fence)) return text;
    const QString inner = text.mid(fence.size(), text.size() - 2 * fence.size());
    if (inner.contains(fence)) return text;  // several blocks, not one enclosing fence
    const qsizetype lineEnd = inner.indexOf(u'\n');
    // The opening line holds nothing but an optional language tag; without a line break there is none.
    return (lineEnd < 0 ? inner : inner.mid(lineEnd + 1)).trimmed();
}

}
