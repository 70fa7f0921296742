// The working copy's texts on fills and signal colours, measured in the pixels painted in light and dark:
// each file row's status badge and +/- counts (on a plain and on the selected row), and the subject
// field's counter, under and over its limit.

#include "WorkingCopyTestSupport.h"

#include "UI/AppearancePalettes.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/TextContrast.h"
#include "support/PaintedContrast.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// Each test runs once per parameter value: true paints with the dark palette, false with the light
// one.
class WorkingCopyTextsReadAsPainted : public WorkingCopyTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        WorkingCopyTest::SetUp();
        // The palette belongs to the whole application, so it is kept here and put back in
        // TearDown. Otherwise later tests in the same process would inherit it.
        m_previous = QApplication::palette();
        QApplication::setPalette(GetParam() ? AppearancePalettes::dark() : AppearancePalettes::light());
    }
    void TearDown() override {
        // The base class destroys the view first, so the panel is gone before the palette changes
        // back.
        WorkingCopyTest::TearDown();
        QApplication::setPalette(m_previous);
    }

    // What one painted part gives the eye, named for the failure message.
    void expectReads(const QImage& image, const QRect& rect, const std::string& name) {
        const PaintedContrast painted = measurePaintedContrast(image, rect);
        EXPECT_GE(painted.contrast(), TextContrast::minimumForText) << name << ": " << painted.described();
    }

private:
    QPalette m_previous;
};

// The width the +/- counts of `file` take at the end of its row.
int countsWidth(const FileChange& file) {
    // The font has to match the one the rows paint their counts with, or the measured rectangle
    // misses the digits.
    const QFontMetrics metrics(DesignFonts::monospaced(10.5, QFont::Medium));
    const int additions = file.additions > 0 ? metrics.horizontalAdvance(u'+' + QString::number(file.additions)) : 0;
    const int deletions = file.deletions > 0 ? metrics.horizontalAdvance(u'-' + QString::number(file.deletions)) : 0;
    // The gap of 4 counts only between two numbers. README.md, with two lines added and one
    // removed, takes "+2", the gap and "-1"; src/App.cpp, with two removed, takes just "-2". A
    // file without counts gives 0, which the caller skips.
    return additions + deletions + (additions > 0 && deletions > 0 ? 4 : 0);
}

}  // namespace

TEST_P(WorkingCopyTextsReadAsPainted, FileRowsAndTheSubjectCounterRead) {
    for (const char* path : {"README.md", "src/App.cpp", "notes.txt", "gone.txt"}) repo.writeFile(path, "one\ntwo\nthree\n");
    repo.stageAll();
    repo.commit("Initial import");
    repo.writeFile("README.md", "one\ntwo changed\nthree\nfour\n");
    repo.writeFile("src/App.cpp", "one\n");
    repo.git({"rm", "-q", "gone.txt"});
    repo.writeFile("new.txt", "fresh\n");
    reload();
    showView();
    const int selected = fileRow("README.md", false);
    ASSERT_GE(selected, 0);
    store->selectWorkingCopyFile(model().file(selected)->id);
    QTest::qWait(20);

    const QImage image = list().viewport()->grab().toImage();
    int measured = 0;
    for (int row = 0; row < model().rowCount(); ++row) {
        const FileChange* file = model().file(row);
        if (!file) continue;
        const QRect rect = list().rowRect(row);
        const std::string name = file->path.toStdString() + (row == selected ? " (selected)" : "");
        const QRect checkBox = WorkingCopyRowDelegate::checkBoxRect(rect, model().row(row).isIndented);
        // QRect::right() is the last pixel inside, so the 1 steps past the box and the 8 is the
        // space before the badge. A check box at 10 that is 14 wide has its right() at 23, so the
        // badge starts at 32.
        const QRect badge(checkBox.right() + 1 + 8, rect.center().y() - 8, FileStatusBadge::badgeSize.width(),
                          FileStatusBadge::badgeSize.height());
        expectReads(image, badge.adjusted(2, 2, -2, -2), name + " status badge");
        // The counts end 18 pixels before the row's last pixel. In a row covering 0 to 344, a
        // width of 30 gives a rectangle from 296 to 326.
        if (const int width = countsWidth(*file); width > 0)
            expectReads(image, QRect(rect.right() - 6 - 12 - width, rect.top() + 4, width + 1, rect.height() - 8),
                        name + " counts");
        ++measured;
    }
    EXPECT_GE(measured, 4);

    auto* edit = child<QLineEdit>(QStringLiteral("commitSubjectEdit"));
    auto* counter = child<QLabel>(QStringLiteral("subjectCounter"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(counter, nullptr);
    // The first subject has 14 characters and the second 64, so the counter is measured on both
    // sides of its limit.
    for (const QString& subject : {QStringLiteral("Fix the parser"), QString(64, u'x')}) {
        edit->setText(subject);
        QTest::qWait(20);
        const QImage field = view->grab().toImage();
        // The image shows the whole panel, so the label's corner is mapped to the panel's
        // coordinates first. Trimming the edges keeps its surroundings out of the measurement.
        expectReads(field, QRect(counter->mapTo(view.get(), QPoint()), counter->size()).adjusted(2, 1, -2, -1),
                    "subject counter " + counter->text().toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, WorkingCopyTextsReadAsPainted, testing::Bool());
