// The history's texts on fills, measured in the pixels painted in light and dark: ref pills, the hash
// capsule, the author's initials and the meta line of a selected and a plain commit row; the detail
// header's pills, the changed-files count, status badges and +/- counts.

#include "HistoryViewTestSupport.h"

#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/RefPillView.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/History/CommitDetailView.h"
#include "UI/History/CommitListModel.h"
#include "UI/History/CommitListView.h"
#include "UI/History/CommitRowDelegate.h"
#include "support/PaintedContrast.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListView>

namespace {

// A painted part of the history and where it lies in the window's image.
struct HistoryPart {
    // Goes into the failure message, so it tells the row and the text apart.
    QString name;
    QRect rect;
};

// The parameter picks the appearance: true is dark, false is light.
class HistoryTextsReadAsPainted : public HistoryViewTest, public testing::WithParamInterface<bool> {};

// Rounds the rect outwards to whole pixels, then takes the margins off both sides, so a fill's
// border and rounded corners stay out of the measurement. With margins 3 and 2, a 40 by 16 rect
// becomes 34 by 12.
QRect inside(const QRectF& rect, int horizontal, int vertical) {
    return rect.toAlignedRect().adjusted(horizontal, vertical, -horizontal, -vertical);
}

}  // namespace

TEST_P(HistoryTextsReadAsPainted, EveryTextOnAFillReads) {
    // The palette belongs to the whole application, so the one in force is kept to be put back at
    // the end.
    const QPalette previous = QApplication::palette();
    QApplication::setPalette(GetParam() ? AppearancePalettes::dark() : AppearancePalettes::light());
    writeHistory();
    repo.createBranch("release");  // a second local branch pill on the newest commit
    openRepository();
    // Selecting the newest commit makes row 0 the selected row and gives the detail view its
    // content.
    store->selectCommit(store->activeRepository()->commits[0].id);
    // Without the changed files the list below would have no rows, and its loop would check
    // nothing.
    ASSERT_TRUE(waitFor([&] { return store->selectedCommit() && !store->selectedCommit()->changedFiles.isEmpty(); }));

    QWidget frame;
    auto* row = new QHBoxLayout(&frame);
    row->setContentsMargins(0, 0, 0, 0);
    auto* list = new CommitListView(*store, "All Commits", &frame);
    list->setFixedWidth(430);
    row->addWidget(list);
    row->addWidget(new CommitDetailView(*store, &frame), 1);
    frame.resize(1150, 720);
    // Must come before the grab and before any rect is read: it shows the frame and lets the
    // layouts settle, so the image and the geometry agree.
    render(frame, GetParam() ? "history-contrast-dark" : "history-contrast-light");
    const QImage image = frame.grab().toImage();

    QList<HistoryPart> parts;
    auto* commits = list->findChild<QListView*>(QStringLiteral("commitList"));
    ASSERT_NE(commits, nullptr);
    // Neither cast is checked at run time, so the list must keep using exactly these model and
    // delegate types.
    const auto* model = static_cast<const CommitListModel*>(commits->model());
    const auto* delegate = static_cast<const CommitRowDelegate*>(commits->itemDelegate());
    // Row rects count from the viewport's corner, while the image counts from the frame's; this
    // offset carries one over to the other.
    const QPoint listOrigin = commits->viewport()->mapTo(&frame, QPoint());
    for (const int index : {0, 1}) {
        const Commit& commit = model->commit(index);
        const QRect rowRect = commits->visualRect(model->index(index)).translated(listOrigin);
        const auto layout = delegate->layout(rowRect, commit, model->totalLanes());
        const QString which = index == 0 ? QStringLiteral("selected row ") : QStringLiteral("row ");
        // The pills in a row have no widgets to ask, so their places are worked out from left to
        // right: each takes its natural width plus a gap of 4. From 100, a pill 50 wide puts the
        // next one at 154.
        qreal x = layout.pills.left();
        for (const CommitRefBadge& badge : commit.refBadges) {
            const QSizeF size = RefPillView::naturalSize(badge);
            parts.append({which + badge.name + " pill",
                          inside(QRectF(x, layout.pills.center().y() - size.height() / 2, size.width(), size.height()), 3, 2)});
            x += size.width() + 4;
        }
        parts.append({which + "hash", inside(layout.sha, 2, 1)});
        parts.append({which + "initials", inside(layout.avatar, 3, 3)});
        parts.append({which + "author", layout.author.toAlignedRect()});
        parts.append({which + "date", layout.date.toAlignedRect()});
    }

    // The detail's pills are widgets, so their own geometry gives the place.
    for (const RefPillView* pill : frame.findChildren<RefPillView*>())
        parts.append({"detail pill " + pill->badge().name, QRect(pill->mapTo(&frame, QPoint()), pill->size()).adjusted(3, 2, -3, -2)});
    const auto* count = frame.findChild<QWidget*>(QStringLiteral("changedFilesCount"));
    ASSERT_NE(count, nullptr);
    parts.append({"changed files count", QRect(count->mapTo(&frame, QPoint()), count->size()).adjusted(8, 1, -8, -1)});

    auto* files = frame.findChild<QListView*>(QStringLiteral("changedFilesList"));
    ASSERT_NE(files, nullptr);
    const QPoint filesOrigin = files->viewport()->mapTo(&frame, QPoint());
    for (int index = 0; index < files->model()->rowCount(); ++index) {
        // Moved by the viewport's origin, as for the commit rows.
        const QRect fileRow = files->visualRect(files->model()->index(index, 0)).translated(filesOrigin);
        // The badge leads the row's content; the counts end it.
        const QRect badge(fileRow.left() + 16, fileRow.center().y() - 8, FileStatusBadge::badgeSize.width(),
                          FileStatusBadge::badgeSize.height());
        parts.append({QStringLiteral("file %1 status badge").arg(index), badge.adjusted(2, 2, -2, -2)});
        // A box 60 wide that ends 16 short of the row's right edge: with right() at 399 it starts
        // at 323.
        parts.append({QStringLiteral("file %1 counts").arg(index),
                      QRect(fileRow.right() - 16 - 60, fileRow.top() + 4, 60, fileRow.height() - 8)});
    }

    for (const HistoryPart& part : parts) {
        // Each rect is measured in the one image grabbed above, and an expectation rather than an
        // assertion lets the remaining parts be measured after one falls short.
        const PaintedContrast painted = measurePaintedContrast(image, part.rect);
        EXPECT_GE(painted.contrast(), TextContrast::minimumForText) << part.name.toStdString() << ": " << painted.described();
    }
    QApplication::setPalette(previous);
}

INSTANTIATE_TEST_SUITE_P(Appearances, HistoryTextsReadAsPainted, testing::Bool());
