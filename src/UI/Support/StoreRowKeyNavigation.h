#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QAbstractItemView;

// Moves through a list whose selection lives in the store. Such a list keeps no selection of its own (its
// rows paint the store's), so Up, Down, Page Up, Page Down, Home and End are turned here into the row to
// select, handed to the view's own selection call, and scrolled into view.
class StoreRowKeyNavigation final : public QObject {
public:
    struct Rows {
        std::function<std::optional<int>()> selectedRow;  // the row the store marks, if it is shown
        std::function<int()> selectableCount;             // rows 0 to count - 1 can be selected
        std::function<void(int)> select;
    };

    // Lets the list take keyboard focus (a click gives it focus too) and handles its movement keys.
    static void install(QAbstractItemView& list, Rows rows);

    // The row `key` leads to from `selected` among `count` rows, a page being `pageRows`; nothing when the
    // key is not a movement key or there is no row.
    static std::optional<int> targetRow(int key, std::optional<int> selected, int count, int pageRows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StoreRowKeyNavigation(QAbstractItemView& list, Rows rows);
    int pageRows() const;

    QAbstractItemView& m_list;
    Rows m_rows;
};
