/*
 * Turns two versions of a JSON or YAML text into flat maps from key path to value and lines them
 * up as added, removed, modified or unchanged entries. compare() drives this: readJSON or readYAML
 * reads each version under a budget of its own, and compared() merges the two maps only when both
 * were parsed. Both readers write paths in the same form, such as a.b[0]. filtered() then narrows
 * a finished list without reading the texts again.
 */
#include "UI/DiffViewer/StructuredKeyValueDiff.h"

#include "Core/GitEngine/TextLines.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/WorkingCopy/WorkingCopyListRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <algorithm>

namespace StructuredKeyValueDiff {

namespace {

// What a version may still derive: key paths and values, each entry with its overhead.
class Budget {
public:
    bool isExceeded() const { return m_isExceeded; }
    // Takes `characters` from what is left; false, and the budget exceeded, when they do not fit.
    bool spend(qsizetype characters) {
        // The refusal sticks: once something does not fit, smaller amounts are refused too, so the
        // readers can stop early. An amount equal to what is left still fits.
        if (m_isExceeded || characters > m_left) m_isExceeded = true;
        else m_left -= characters;
        return !m_isExceeded;
    }
    // Records `value` at `path` when the entry fits.
    void insert(FlatMap& map, const QString& path, const QString& value) {
        if (spend(path.size() + value.size() + PreviewBudget::derivedEntryOverhead)) map.insert(path, value);
    }

private:
    qsizetype m_left = PreviewBudget::derivedCharacters;
    bool m_isExceeded = false;
};

// Walks a parsed JSON value keeping the path of the value in hand in one buffer: a member or an element
// appends its step and takes it off again, so no path is built more than once.
class JSONFlattener {
public:
    JSONFlattener(FlatMap& map, Budget& budget) : m_map(map), m_budget(budget) {}

    void visit(const QJsonValue& value) {
        if (m_budget.isExceeded()) return;
        switch (value.type()) {
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            if (object.isEmpty()) {
                // An empty object has no members to stand for it, so it gets an entry itself. At
                // the top level there is no path to record it under, and the map stays empty.
                if (!m_path.isEmpty()) record(QStringLiteral("{}"));
                return;
            }
            for (auto member = object.begin(); member != object.end() && !m_budget.isExceeded(); ++member) {
                // With the path at a.b, key c makes it a.b.c for the visit, and cutting back to
                // the mark, 3, restores a.b for the next member.
                const qsizetype mark = m_path.size();
                if (!m_path.isEmpty()) m_path += u'.';
                m_path += member.key();
                visit(member.value());
                m_path.truncate(mark);
            }
            return;
        }
        case QJsonValue::Array: {
            const QJsonArray array = value.toArray();
            if (array.isEmpty()) {
                if (!m_path.isEmpty()) record(QStringLiteral("[]"));
                return;
            }
            for (qsizetype i = 0; i < array.size() && !m_budget.isExceeded(); ++i) {
                const qsizetype mark = m_path.size();
                m_path += u'[' + QString::number(i) + u']';
                visit(array[i]);
                m_path.truncate(mark);
            }
            return;
        }
        case QJsonValue::Null: record(QStringLiteral("null")); return;
        case QJsonValue::Bool: record(value.toBool() ? QStringLiteral("true") : QStringLiteral("false")); return;
        case QJsonValue::Double: record(value.toVariant().toString()); return;
        // The quotes keep the string "1" apart from the number 1, and "null" apart from null, so a
        // change of type alone shows as modified.
        case QJsonValue::String: record(u'"' + value.toString() + u'"'); return;
        case QJsonValue::Undefined: return;
        }
    }

private:
    void record(const QString& value) { m_budget.insert(m_map, m_path, value); }

    FlatMap& m_map;
    Budget& m_budget;
    QString m_path;
};

Version readWithin(const Budget& budget, FlatMap map) {
    // A map cut short would make the entries it lacks look added or removed, so it is dropped
    // whole.
    if (budget.isExceeded()) return {.state = Version::State::tooLarge};
    return {.state = Version::State::parsed, .map = std::move(map)};
}

}  // namespace

Version readJSON(QStringView text) {
    if (text.size() > PreviewBudget::documentCharacters) return {.state = Version::State::tooLarge};
    // Wrapped in a list, a single scalar at the top level parses too; anything else than one value fails.
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QStringLiteral("[%1\n]").arg(text).toUtf8(), &error);
    // Blank text gives a list of no elements and "1, 2" gives one of two; neither counts as
    // parsed.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return {.state = Version::State::notParsed};
    FlatMap map;
    Budget budget;
    // The visit starts at the wrapped value with an empty path, so the added list puts no [0] in
    // front of the paths.
    JSONFlattener(map, budget).visit(document.array().first());
    return readWithin(budget, std::move(map));
}

// Follows indentation line by line instead of parsing the full language. It does not report
// notParsed: a line that is neither a list item nor holds a colon is skipped. Values stay as
// written, with their quotes and any trailing comment.
Version readYAML(QStringView text) {
    if (text.size() > PreviewBudget::documentCharacters) return {.state = Version::State::tooLarge};
    struct Parent {
        int indent;
        QString path;
        bool isKey;  // a key with no value on its line, which a list may follow at the key's own indentation
    };
    // The open keys and list items around the current line, outermost first; the last one's path
    // is the prefix for what the line adds.
    QList<Parent> parents;
    // The next index of each list, by the path the list belongs to.
    QHash<QString, int> listCounters;
    FlatMap map;
    Budget budget;
    const auto currentPath = [&] { return parents.isEmpty() ? QString() : parents.last().path; };
    const auto openKey = [&](int indent, const QString& path) {
        // A key that opens a block gets no entry, but its path is still charged, so deep nesting
        // cannot build long paths for free.
        if (!budget.spend(path.size())) return;
        parents.append({indent, path, true});
        // A key opened again numbers its list from [0] instead of carrying on from the earlier
        // count.
        listCounters.remove(path);
    };

    for (const QStringView line : TextLines::splitAtLineEnds(text)) {
        if (budget.isExceeded()) break;
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed == u"---" || trimmed == u"...") continue;
        int indent = 0;
        while (indent < line.size() && line[indent] == u' ') ++indent;
        const bool isListItem = trimmed.startsWith(u"- ");
        // Closes everything at this indentation or deeper. A key directly above "- a" at the same
        // indentation stays open and owns the item; an earlier item there is no key, so it closes
        // and the next one becomes its sibling.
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
                budget.insert(map, base, item.toString());
                continue;
            }
            // The item's mapping continues on the lines indented under it.
            if (!budget.spend(base.size())) break;
            // After "- name: x" at indentation 2 under list, a line "port: 1" at 4 still finds
            // this parent and becomes list[0].port.
            parents.append({indent, base, false});
            const QString key = item.left(colon).trimmed().toString();
            const QString value = item.mid(colon + 1).trimmed().toString();
            // In "- name:" the key itself starts two columns after the dash, so it is opened
            // there: a sibling key at that column closes it, and deeper lines nest in it.
            if (!value.isEmpty()) budget.insert(map, base + u'.' + key, value);
            else openKey(indent + 2, base + u'.' + key);
            continue;
        }
        // Only the first colon splits the line: "time: 10:30" gives the key time and the value
        // 10:30.
        const qsizetype colon = trimmed.indexOf(u':');
        if (colon < 0) continue;
        const QString key = trimmed.left(colon).trimmed().toString();
        const QString value = trimmed.mid(colon + 1).trimmed().toString();
        const QString parent = currentPath();
        const QString path = parent.isEmpty() ? key : parent + u'.' + key;
        if (value.isEmpty()) openKey(indent, path);
        else budget.insert(map, path, value);
    }
    return readWithin(budget, std::move(map));
}

QList<Entry> compared(const FlatMap& before, const FlatMap& after) {
    // Both maps are in UTF-16 order: merged in one pass, then put in code-point order.
    QList<Entry> result;
    result.reserve(before.size() + after.size());
    auto old = before.cbegin(), current = after.cbegin();
    while (old != before.cend() || current != after.cend()) {
        // The end checks come first so that neither iterator is read past its map. Before {a, b}
        // and after {b, c} give a removed, b unchanged or modified, and c added.
        if (current == after.cend() || (old != before.cend() && old.key() < current.key())) {
            result.append({old.key(), Entry::Kind::removed, old.value(), std::nullopt});
            ++old;
        } else if (old == before.cend() || current.key() < old.key()) {
            result.append({current.key(), Entry::Kind::added, std::nullopt, current.value()});
            ++current;
        } else {
            const Entry::Kind kind = old.value() == current.value() ? Entry::Kind::unchanged : Entry::Kind::modified;
            result.append({current.key(), kind, old.value(), current.value()});
            ++old;
            ++current;
        }
    }
    // The merge has to compare keys in the maps' own order, so sorting waits until here. The
    // orders differ for characters above U+FFFF, whose surrogates come before U+E000 in UTF-16.
    std::stable_sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) {
        return WorkingCopyListLayout::precedesInCodePointOrder(a.keyPath, b.keyPath);
    });
    return result;
}

Comparison compare(QStringView beforeText, QStringView afterText, bool isYAML) {
    const auto read = [isYAML](QStringView text) {
        // Blank YAML needs no special case, as readYAML gives it as parsed with no entries.
        if (isYAML) return readYAML(text);
        // An absent version is empty, not broken.
        if (text.trimmed().isEmpty()) return Version();
        return readJSON(text);
    };
    const Version before = read(beforeText);
    const Version after = read(afterText);
    Comparison comparison{.before = before.state, .after = after.state};
    // Otherwise the entries stay empty and the two states tell why.
    if (before.state == Version::State::parsed && after.state == Version::State::parsed)
        comparison.entries = compared(before.map, after.map);
    return comparison;
}

QList<Entry> filtered(const QList<Entry>& entries, bool showUnchanged, const QString& query) {
    const QString needle = query.trimmed().toLower();
    QList<Entry> result;
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::unchanged && !showUnchanged) continue;
        // Path, old value and new value are searched as one lowercase text, so "port 80" finds the
        // path port with the old value 80. A blank query keeps every kind of entry that is shown.
        if (!needle.isEmpty() && !(entry.keyPath + u' ' + entry.oldValue.value_or(QString()) + u' ' +
                                   entry.newValue.value_or(QString()))
                                      .toLower()
                                      .contains(needle))
            continue;
        result.append(entry);
    }
    return result;
}

}  // namespace StructuredKeyValueDiff
