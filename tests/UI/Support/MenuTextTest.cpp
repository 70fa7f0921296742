#include <gtest/gtest.h>

#include "UI/DesignSystem/RowText.h"
#include "UI/Support/MenuText.h"

#include <QElapsedTimer>
#include <QMenu>

// A menu item shows a title as written ("&" as itself), and a title from a repository of any length costs
// the menu only what a screen shows: its start, ending in "…".
TEST(MenuText, ShowsATitleAsWrittenAndALongOneByItsStart) {
    EXPECT_EQ(menuText(QStringLiteral("fix&test")), QStringLiteral("fix&&test"));
    EXPECT_EQ(menuText(QStringLiteral("Delete \u201Cmain\u201D")), QStringLiteral("Delete \u201Cmain\u201D"));

    const QString name = QStringLiteral("feature/") + QStringLiteral("long-").repeated(20'000);
    // A character outside the first plane at the cut stays whole.
    const QString astral = QString(qsizetype(RowText::widestLine), u'a') + QStringLiteral("\U0001F600\U0001F600");
    for (const QString& title : {name, astral}) {
        const QString shown = menuText(title);
        EXPECT_LT(shown.size(), title.size());
        EXPECT_LE(shown.size(), qsizetype(RowText::widestLine) + 2);
        EXPECT_TRUE(title.startsWith(shown.chopped(1))) << "the start of the title, whole";
        EXPECT_EQ(shown.back(), QChar(0x2026));
        EXPECT_FALSE(shown.chopped(1).back().isHighSurrogate());
    }

    QMenu menu;
    menu.addAction(menuText(QStringLiteral("Delete \u201C") + name + QStringLiteral("\u201D\u2026")));
    QElapsedTimer clock;
    clock.start();
    menu.adjustSize();
    // Measuring all 100,000 characters takes seconds in a test build; the widest line's a fraction of that.
    EXPECT_LT(clock.elapsed(), 1000);
}
