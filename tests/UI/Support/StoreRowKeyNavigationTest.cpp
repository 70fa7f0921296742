/*
 * Checks the arithmetic that turns a key press in a list into the row to select. No target means
 * the key moves nothing, because it is no movement key for a list or because the list is empty.
 */
#include <gtest/gtest.h>

#include "UI/Support/StoreRowKeyNavigation.h"

#include <optional>

TEST(StoreRowKeyNavigation, EachMovementKeyLeadsToARowWithinTheList) {
    struct Case {
        int key;
        std::optional<int> selected;
        int count;
        std::optional<int> target;
    };
    constexpr int page = 5;
    // Targets are held within the list. With a page of 5 and 10 rows, Page Down from 3 gives 8,
    // but from 7 it would give 12 and stops at 9; Page Up from 3 would give -2 and stops at 0.
    for (const Case& c : {Case{Qt::Key_Down, 3, 10, 4}, Case{Qt::Key_Up, 3, 10, 2},
                          Case{Qt::Key_Down, 9, 10, 9}, Case{Qt::Key_Up, 0, 10, 0},
                          Case{Qt::Key_PageDown, 3, 10, 8}, Case{Qt::Key_PageDown, 7, 10, 9},
                          Case{Qt::Key_PageUp, 3, 10, 0}, Case{Qt::Key_Home, 6, 10, 0},
                          Case{Qt::Key_End, 2, 10, 9},
                          // Nothing selected yet (or the selection is not shown): the keys begin at the top,
                          // End at the bottom.
                          Case{Qt::Key_Down, std::nullopt, 10, 0}, Case{Qt::Key_Up, std::nullopt, 10, 0},
                          Case{Qt::Key_End, std::nullopt, 10, 9},
                          Case{Qt::Key_Down, 2, 0, std::nullopt}, Case{Qt::Key_Left, 2, 10, std::nullopt},
                          Case{Qt::Key_A, 2, 10, std::nullopt}}) {
        EXPECT_EQ(StoreRowKeyNavigation::targetRow(c.key, c.selected, c.count, page), c.target)
            << "key " << c.key << " from " << c.selected.value_or(-1) << " of " << c.count;
    }
    EXPECT_EQ(StoreRowKeyNavigation::targetRow(Qt::Key_PageDown, 0, 10, 0), 1) << "a page is at least a row";
}
