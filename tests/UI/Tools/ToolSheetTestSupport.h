#pragma once

// Clicking the buttons that the tool sheets' list rows paint themselves.

#include <QListView>
#include <QStyleOptionViewItem>
#include <QTest>

// The painting options of `row` of `list`, as its delegate gets them.
inline QStyleOptionViewItem rowOption(QListView& list, int row) {
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualRect(list.model()->index(row, 0));
    option.widget = &list;
    return option;
}

// Clicks the centre of `rect`, a painted button of a row of `list`.
inline void clickIn(QListView& list, const QRect& rect) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
}
