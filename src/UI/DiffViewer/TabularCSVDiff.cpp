#include "UI/DiffViewer/TabularCSVDiff.h"

namespace TabularCSVDiff {

QList<QStringList> parseCSV(QStringView text, QChar delimiter) {
    QList<QStringList> records;
    QStringList record;
    QString cell;
    bool quoted = false;
    bool recordHasContent = false;
    const auto endRecord = [&] {
        // A blank line between records is no record.
        if (recordHasContent || !record.isEmpty()) {
            record.append(cell);
            records.append(record);
        }
        record.clear();
        cell.clear();
        recordHasContent = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == u'"' && cell.isEmpty()) {
            quoted = true;
            recordHasContent = true;
        } else if (c == delimiter) {
            record.append(cell);
            cell.clear();
            recordHasContent = true;
        } else if (c == u'\r' || c == u'\n') {
            endRecord();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            cell += c;
            recordHasContent = true;
        }
    }
    endRecord();
    return records;
}

bool Row::isCellChanged(int column) const {
    return kind == Kind::modified && oldCells.value(column) != newCells.value(column);
}

Table compare(QStringView before, QStringView after, QChar delimiter, bool changedRowsOnly) {
    const QList<QStringList> oldRecords = parseCSV(before, delimiter);
    const QList<QStringList> newRecords = parseCSV(after, delimiter);
    Table table;
    table.headers = !newRecords.isEmpty() ? newRecords.first() : !oldRecords.isEmpty() ? oldRecords.first() : QStringList();
    const qsizetype oldCount = std::max<qsizetype>(oldRecords.size() - 1, 0);
    const qsizetype newCount = std::max<qsizetype>(newRecords.size() - 1, 0);
    for (qsizetype i = 0; i < std::max(oldCount, newCount); ++i) {
        Row row{.id = int(i)};
        if (i < oldCount) row.oldCells = oldRecords[i + 1];
        if (i < newCount) row.newCells = newRecords[i + 1];
        row.kind = i >= oldCount ? Row::Kind::added
                   : i >= newCount ? Row::Kind::removed
                   : row.oldCells == row.newCells ? Row::Kind::unchanged
                                                  : Row::Kind::modified;
        if (row.kind == Row::Kind::unchanged && changedRowsOnly) continue;
        table.rows.append(std::move(row));
    }
    return table;
}

}  // namespace TabularCSVDiff
