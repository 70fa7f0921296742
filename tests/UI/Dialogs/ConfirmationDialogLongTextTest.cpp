#include <gtest/gtest.h>

#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/Tools/ToolConfirmationDialog.h"

#include <QElapsedTimer>
#include <QTest>

#include <utility>

// A confirmation's heading and message carry branch names, stash messages and paths, of any length: the
// dialog opens at once, as wide as every other, a few lines high, showing the start of each text and "…"
// where the rest is left out.
TEST(ConfirmationDialog, ShowsTheStartOfAHeadingAndMessageOfAnyLength) {
    const QString name = QStringLiteral("feature/") + QStringLiteral("long-").repeated(20'000);
    const QString lines = QStringLiteral("feature/") + QStringLiteral("a line\n").repeated(20'000);
    struct Case {
        const char* what;
        QString heading;
        QString message;
    };
    for (const Case& c : {Case{"one long line", QStringLiteral("Remove \u201C") + name + QStringLiteral("\u201D?"),
                                QStringLiteral("The folder ") + name + QStringLiteral(" is removed.")},
                           Case{"many lines", lines, lines}}) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        ToolConfirmationDialog dialog(c.heading, c.message, QStringLiteral("Remove"), {}, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab();
        // Laying out all 100,000 characters takes seconds in a test build; a few lines a fraction of that.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(dialog.width(), 420);
        EXPECT_TRUE(dialog.windowTitle().startsWith(c.heading.first(12)));
        EXPECT_LE(dialog.windowTitle().size(), qsizetype(RowText::widestLine) + 2);
        EXPECT_LT(dialog.height(), 400);
        for (const auto& [label, text] : {std::pair{"dialogHeading", c.heading}, std::pair{"dialogMessage", c.message}}) {
            SCOPED_TRACE(label);
            const auto* shown = dialog.findChild<LineLimitedLabel*>(label);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->fullText(), text);
            EXPECT_TRUE(shown->text().startsWith(text.first(20))) << shown->text().first(40).toStdString();
            EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << "says that more is left out";
            EXPECT_LE(shown->geometry().bottom(), dialog.height()) << "shows within the dialog";
        }
    }
}
