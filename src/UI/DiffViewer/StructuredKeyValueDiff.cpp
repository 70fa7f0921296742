#include "UI/DiffViewer/StructuredKeyValueDiff.h"

#include "Core/GitEngine/TextLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <algorithm>

namespace StructuredKeyValueDiff {

namespace {

void flatten(const QJsonValue& value, const QString& prefix, FlatMap& map) {
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            if (!prefix.isEmpty()) map.insert(prefix, QStringLiteral("{}"));
            return;
        }
        for (auto member = object.begin(); member != object.end(); ++member)
            flatten(member.value(), prefix.isEmpty() ? member.key() : prefix + u'.' + member.key(), map);
        return;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            if (!prefix.isEmpty()) map.insert(prefix, QStringLiteral("[]"));
            return;
        }
        for (qsizetype i = 0; i < array.size(); ++i) flatten(array[i], prefix + u'[' + QString::number(i) + u']', map);
        return;
    }
    case QJsonValue::Null: map.insert(prefix, QStringLiteral("null")); return;
    case QJsonValue::Bool: map.insert(prefix, value.toBool() ? QStringLiteral("true") : QStringLiteral("false")); return;
    case QJsonValue::Double: map.insert(prefix, value.toVariant().toString()); return;
    case QJsonValue::String: map.insert(prefix, u'"' + value.toString() + u'"'); return;
    case QJsonValue::Undefined: return;
    }
}

QString joined(const QString& parent, const QString& key) { return parent.isEmpty() ? key : parent + u'.' + key; }

}  // namespace

std::optional<FlatMap> flattenJSON(QStringView text) {
    // Wrapped in a list, a single scalar at the top level parses too; anything else than one value fails.
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QStringLiteral("[%1\n]").arg(text).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    FlatMap map;
    flatten(document.array().first(), QString(), map);
    return map;
}

FlatMap parseYAMLMap(QStringView text) {
    struct Parent {
        int indent;
        QString path;
        bool isKey;  // a key with no value on its line, which a list may follow at the key's own indentation
    };
    QList<Parent> parents;
    // The next index of each list, by the path the list belongs to.
    QHash<QString, int> listCounters;
    FlatMap map;
    const auto currentPath = [&] { return parents.isEmpty() ? QString() : parents.last().path; };
    const auto openKey = [&](int indent, const QString& path) {
        parents.append({indent, path, true});
        listCounters.remove(path);
    };

    for (const QStringView line : TextLines::splitAtEveryLineBreak(text)) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed == u"---" || trimmed == u"...") continue;
        int indent = 0;
        while (indent < line.size() && line[indent] == u' ') ++indent;
        const bool isListItem = trimmed.startsWith(u"- ");
        while (!parents.isEmpty() && parents.last().indent >= indent &&
               !(isListItem && parents.last().indent == indent && parents.last().isKey))
            parents.removeLast();

        if (isListItem) {
            const QString owner = currentPath();
            const int index = listCounters.value(owner, 0);
            listCounters.insert(owner, index + 1);
            const QStringView item = trimmed.mid(2);
            const QString base = owner + u'[' + QString::number(index) + u']';
            const qsizetype colon = item.indexOf(u':');
            if (colon < 0) {
                map.insert(base, item.toString());
                continue;
            }
            // The item's mapping continues on the lines indented under it.
            parents.append({indent, base, false});
            const QString key = item.left(colon).trimmed().toString();
            const QString value = item.mid(colon + 1).trimmed().toString();
            if (!value.isEmpty()) map.insert(base + u'.' + key, value);
            else openKey(indent + 2, base + u'.' + key);
            continue;
        }
        const qsizetype colon = trimmed.indexOf(u':');
        if (colon < 0) continue;
        const QString key = trimmed.left(colon).trimmed().toString();
        const QString value = trimmed.mid(colon + 1).trimmed().toString();
        const QString path = joined(currentPath(), key);
        if (value.isEmpty()) openKey(indent, path);
        else map.insert(path, value);
    }
    return map;
}

QList<Entry> entries(const FlatMap& before, const FlatMap& after, bool showUnchanged, const QString& query) {
    QStringList paths = before.keys() + after.keys();
    // Code-point order: "[10]" before "[2]".
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    const QString needle = query.trimmed().toLower();
    QList<Entry> result;
    for (const QString& path : std::as_const(paths)) {
        const std::optional<QString> oldValue = before.contains(path) ? std::optional(before.value(path)) : std::nullopt;
        const std::optional<QString> newValue = after.contains(path) ? std::optional(after.value(path)) : std::nullopt;
        const Entry::Kind kind = !oldValue ? Entry::Kind::added
                                 : !newValue ? Entry::Kind::removed
                                 : *oldValue == *newValue ? Entry::Kind::unchanged
                                                          : Entry::Kind::modified;
        if (kind == Entry::Kind::unchanged && !showUnchanged) continue;
        if (!needle.isEmpty() &&
            !(path + u' ' + oldValue.value_or(QString()) + u' ' + newValue.value_or(QString())).toLower().contains(needle))
            continue;
        result.append({path, kind, oldValue, newValue});
    }
    return result;
}

}  // namespace StructuredKeyValueDiff
