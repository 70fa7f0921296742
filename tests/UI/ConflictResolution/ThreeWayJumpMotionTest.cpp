// A jump between conflicts in the "Visual 3-Way" mode glides to the block along its spring, from where the
// view stands, and ends with the block in the middle of the view.
#include "ConflictResolverTestSupport.h"

#include "UI/ConflictResolution/ConflictMinimapRail.h"
#include "UI/DesignSystem/HeldMotionClock.h"
#include "UI/DesignSystem/Spring.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

QByteArray numberedLines(const QByteArray& prefix, int count) {
    QByteArray lines;
    for (int line = 1; line <= count; ++line) lines += prefix + QByteArray::number(line) + '\n';
    return lines;
}

}  // namespace

class ThreeWayJumpMotionTest : public ConflictResolverTest {};

TEST_F(ThreeWayJumpMotionTest, AJumpGlidesAlongItsSpringToTheBlockInTheMiddle) {
    // Two conflicts with 300 unchanged lines between them, so the second lies far below the first.
    const QByteArray middle = numberedLines("same ", 300);
    mergeConflict("far.txt", "a\n" + middle + "b\n", "ours a\n" + middle + "ours b\n", "theirs a\n" + middle + "theirs b\n");
    openSheet("far.txt");
    sheet->session().setCollapseUnchanged(false);  // the lines between stay in view, so the blocks lie apart
    auto* area = find<QScrollArea>(QStringLiteral("threeWayScrollArea"));
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    const int start = bar->value();

    // Where the jump ends, made while motion is settled.
    sheet->session().jumpToConflict(1);
    QCoreApplication::processEvents();
    const int end = bar->value();
    ASSERT_GE(end - start, 200) << "the second block lies far below: " << start << " to " << end;
    sheet->session().jumpToConflict(-1);
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->value(), start);

    HeldMotionClock clock;
    sheet->session().jumpToConflict(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), start) << "no jump when the change is made";
    constexpr double midway = 0.05;
    clock.advance(midway);
    EXPECT_NEAR(bar->value(), start + (end - start) * Springs::scrollToTarget.progress(midway), 1.5);
    clock.advance(2);
    EXPECT_EQ(bar->value(), end);
}

TEST_F(ThreeWayJumpMotionTest, JumpingToTheOnlyBlockAgainScrollsBackToIt) {
    // One conflict far down the file: "next" and its rail mark both lead to it, however often pressed.
    const QByteArray before = numberedLines("before ", 300);
    const QByteArray after = numberedLines("after ", 300);
    mergeConflict("one.txt", before + "b\n" + after, before + "ours\n" + after, before + "theirs\n" + after);
    openSheet("one.txt");
    sheet->session().setCollapseUnchanged(false);
    auto* area = find<QScrollArea>(QStringLiteral("threeWayScrollArea"));
    auto* rail = find<ConflictMinimapRail>(QStringLiteral("conflictMinimapRail"));
    ASSERT_TRUE(area && rail);
    QScrollBar* bar = area->verticalScrollBar();
    sheet->session().jumpToConflict(1);
    QCoreApplication::processEvents();
    const int atTheBlock = bar->value();
    ASSERT_GT(atTheBlock, 1000) << "the block lies far down";

    auto* next = find<QAbstractButton>(QStringLiteral("nextConflictButton"));
    auto* previous = find<QAbstractButton>(QStringLiteral("previousConflictButton"));
    ASSERT_TRUE(next && previous);
    const QPoint mark(rail->width() / 2, int(ConflictMinimapRail::markTop(1, 3, rail->height())) + 4);
    const std::pair<const char*, std::function<void()>> jumps[] = {
        {"next", [&] { next->click(); }},
        {"previous", [&] { previous->click(); }},
        {"the rail mark", [&] { QTest::mouseClick(rail, Qt::LeftButton, {}, mark); }},
    };
    HeldMotionClock clock;
    for (const auto& [what, jump] : jumps) {
        for (int press = 0; press < 2; ++press) {
            bar->setValue(0);  // the user scrolls away
            jump();
            QCoreApplication::processEvents();
            clock.advance(2);
            EXPECT_EQ(bar->value(), atTheBlock) << what << ", press " << press + 1;
        }
    }
}
