/*
 * Splits delimited text into records and pairs those of two versions by position to build a table
 * of changes. compare moves one RecordReader over each text in step, takes the first record of
 * each as its header and gives each later pair a kind; parseCSV drains the same reader into a
 * list. A reader keeps its position between calls and only views the text, which must outlive it.
 */
#include "UI/DiffViewer/TabularCSVDiff.h"

#include <optional>

namespace TabularCSVDiff {

namespace {

// The records of a text, read one at a time: a comparison holds only the rows it shows, not every record of
// both versions.
class RecordReader {
public:
    RecordReader(QStringView text, QChar delimiter) : m_text(text), m_delimiter(delimiter) {}

    // The next record; none past the last.
    std::optional<QStringList> next() {
        QStringList record;
        QString cell;
        bool quoted = false;
        // Tells a record of one empty field from a blank line: a line holding just "" sets it and
        // yields one empty cell.
        bool recordHasContent = false;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (quoted) {
                if (c == u'"') {
                    if (m_at < m_text.size() && m_text[m_at] == u'"') {
                        cell += u'"';
                        ++m_at;
                    } else {
                        quoted = false;
                    }
                } else {
                    cell += c;
                }
                continue;
            }
            // A quote opens a quoted field only while the cell is empty; in ab"c it is an ordinary
            // character.
            if (c == u'"' && cell.isEmpty()) {
                quoted = true;
                recordHasContent = true;
            } else if (c == m_delimiter) {
                record.append(cell);
                cell.clear();
                recordHasContent = true;
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && m_at < m_text.size() && m_text[m_at] == u'\n') ++m_at;
                // A blank line between records is no record.
                if (recordHasContent || !record.isEmpty()) {
                    record.append(cell);
                    return record;
                }
            } else {
                cell += c;
                recordHasContent = true;
            }
        }
        if (!recordHasContent && record.isEmpty()) return std::nullopt;
        record.append(cell);
        return record;
    }

private:
    QStringView m_text;
    QChar m_delimiter;
    qsizetype m_at = 0;
};

}  // namespace

QList<QStringList> parseCSV(QStringView text, QChar delimiter) {
    QList<QStringList> records;
    RecordReader reader(text, delimiter);
    while (std::optional<QStringList> record = reader.next()) records.append(std::move(*record));
    return records;
}

bool Row::isCellChanged(int column) const {
    // A column past the end of a row reads as an empty string, so rows of unequal length can be
    // compared.
    return kind == Kind::modified && oldCells.value(column) != newCells.value(column);
}

Table compare(QStringView before, QStringView after, QChar delimiter, bool changedRowsOnly, qsizetype shownRows) {
    RecordReader oldRecords(before, delimiter), newRecords(after, delimiter);
    const std::optional<QStringList> oldHeader = oldRecords.next(), newHeader = newRecords.next();
    Table table;
    table.headers = newHeader ? *newHeader : oldHeader ? *oldHeader : QStringList();
    for (int i = 0;; ++i) {
        // A record inserted at the top shifts the pairs after it: old a, b against new x, a, b
        // gives modified, modified, added.
        std::optional<QStringList> oldCells = oldRecords.next(), newCells = newRecords.next();
        if (!oldCells && !newCells) break;
        const Row::Kind kind = !oldCells ? Row::Kind::added
                               : !newCells ? Row::Kind::removed
                               : *oldCells == *newCells ? Row::Kind::unchanged
                                                        : Row::Kind::modified;
        if (kind == Row::Kind::unchanged && changedRowsOnly) continue;
        if (table.rows.size() >= shownRows) {
            // Reading goes on past the limit to complete the count: 12 rows with a limit of 10
            // give 2.
            ++table.rowsLeftOut;
            continue;
        }
        table.rows.append(Row{.id = i,
                              .kind = kind,
                              .oldCells = std::move(oldCells).value_or(QStringList()),
                              .newCells = std::move(newCells).value_or(QStringList())});
    }
    return table;
}

}  // namespace TabularCSVDiff
