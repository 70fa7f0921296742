#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>

// The semantic comparison of two JSON or YAML texts: each is flattened into key paths (a.b[0].c) with their
// value texts, and the union of the paths is listed in code-point order as added, removed, modified or
// unchanged. Reordered keys and formatting give no entries. A version may derive no more than the preview's
// budget (PreviewBudget::derivedCharacters): past it, it is too large and derives nothing.
namespace StructuredKeyValueDiff {

using FlatMap = QMap<QString, QString>;

// What one version reads as.
struct Version {
    enum class State { parsed, notParsed, tooLarge };

    State state = State::parsed;
    FlatMap map{};  // empty unless parsed

    bool operator==(const Version&) const = default;
};

// Standard JSON with a scalar allowed at the top level; not parsed when the text is anything else. Each key
// path is built once, from the path of its parent, so the work follows what is derived.
Version readJSON(QStringView text);
// A small indentation-based reader of block mappings and lists; lines it does not understand are skipped.
// The keys of a list item's mapping, on its own line and the lines indented under it, belong to the item.
// A list belongs to the key above it, also when written at that key's own indentation; each list numbers
// its items from 0.
Version readYAML(QStringView text);

struct Entry {
    enum class Kind { added, removed, modified, unchanged };

    QString keyPath{};
    Kind kind = Kind::unchanged;
    std::optional<QString> oldValue{};
    std::optional<QString> newValue{};

    bool operator==(const Entry&) const = default;
};

// Both versions read and, when both parsed, compared.
struct Comparison {
    Version::State before = Version::State::parsed;
    Version::State after = Version::State::parsed;
    QList<Entry> entries{};  // empty unless both parsed
};
// Reads both texts as YAML or as JSON (a JSON text of white space alone is an empty version, not a broken
// one) and compares them. Blocking: a preview runs it off the main thread.
Comparison compare(QStringView beforeText, QStringView afterText, bool isYAML);

// Every path of the two flat maps, in code-point order ("[10]" before "[2]"), with its kind.
QList<Entry> compared(const FlatMap& before, const FlatMap& after);
// The entries shown: unchanged ones only when asked for, and only those whose path, old or new value holds
// `query` (trimmed, ignoring case).
QList<Entry> filtered(const QList<Entry>& entries, bool showUnchanged, const QString& query);

}  // namespace StructuredKeyValueDiff
