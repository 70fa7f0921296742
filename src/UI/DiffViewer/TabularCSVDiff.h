#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>

// The table comparison of two comma- or tab-separated texts. Records follow RFC 4180: a quoted field may
// hold the delimiter and line breaks, and a doubled quote inside it stands for one quote. The first record
// is the header; the other records of the two sides are paired by position.
namespace TabularCSVDiff {

QList<QStringList> parseCSV(QStringView text, QChar delimiter);

struct Row {
    enum class Kind { unchanged, added, removed, modified };

    int id = 0;  // position among the data records, from 0
    Kind kind = Kind::unchanged;
    QStringList oldCells{};
    QStringList newCells{};

    int rowNumber() const { return id + 1; }
    // Whether column `column` shows a change: a modified row whose two cells there differ.
    bool isCellChanged(int column) const;
    bool operator==(const Row&) const = default;
};

struct Table {
    QStringList headers{};  // the new side's first record, else the old side's
    QList<Row> rows{};
    qsizetype rowsLeftOut = 0;  // rows past the ones shown, which the comparison only counted

    int columnCount() const { return std::max<int>(1, int(headers.size())); }
};

// The rows of the two texts, up to `shownRows` of them (unchanged ones left out when asked); the rows past
// those are counted, not held.
Table compare(QStringView before, QStringView after, QChar delimiter, bool changedRowsOnly,
              qsizetype shownRows = std::numeric_limits<qsizetype>::max());

}  // namespace TabularCSVDiff
