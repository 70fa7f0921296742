#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>

// The semantic comparison of two JSON or YAML texts: each is flattened into key paths (a.b[0].c) with their
// value texts, and the union of the paths is listed in code-point order as added, removed, modified or
// unchanged. Reordered keys and formatting give no entries.
namespace StructuredKeyValueDiff {

using FlatMap = QMap<QString, QString>;

// Standard JSON with a scalar allowed at the top level; none when the text does not parse.
std::optional<FlatMap> flattenJSON(QStringView text);
// A small indentation-based reader of block mappings and lists; lines it does not understand are skipped.
// The keys of a list item's mapping, on its own line and the lines indented under it, belong to the item.
// A list belongs to the key above it, also when written at that key's own indentation; each list numbers
// its items from 0.
FlatMap parseYAMLMap(QStringView text);

struct Entry {
    enum class Kind { added, removed, modified, unchanged };

    QString keyPath{};
    Kind kind = Kind::unchanged;
    std::optional<QString> oldValue{};
    std::optional<QString> newValue{};

    bool operator==(const Entry&) const = default;
};

// The comparison of two flat maps, filtered: unchanged paths only when asked for, and only the paths whose
// path, old or new value holds `query` (trimmed, ignoring case).
QList<Entry> entries(const FlatMap& before, const FlatMap& after, bool showUnchanged, const QString& query);

}  // namespace StructuredKeyValueDiff
