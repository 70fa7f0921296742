#pragma once

// A store with one real repository open and its working copy on screen, offscreen, for the working-copy
// views' tests: the tests change the repository with git, reload, and click what the views painted.

#include "Core/State/StoreActionTestSupport.h"

#include "UI/WorkingCopy/WorkingCopyListModel.h"
#include "UI/WorkingCopy/WorkingCopyListView.h"
#include "UI/WorkingCopy/WorkingCopyRowDelegate.h"
#include "UI/WorkingCopy/WorkingCopyView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

class WorkingCopyTest : public StoreActionTest {
protected:
    void TearDown() override {
        view.reset();
        StoreActionTest::TearDown();
    }

    // Builds the panel at its ideal width, shows it and lets its layout settle.
    WorkingCopyView& showView(int height = 900) {
        view = std::make_unique<WorkingCopyView>(*store);
        view->resize(345, height);
        view->show();
        view->activateWindow();  // the commit shortcut belongs to the active window
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return *view;
    }

    // Reloads the repository and waits until the panel shows what was loaded.
    void reload() {
        refreshAndWait(*store);
        QTest::qWait(20);
    }

    WorkingCopyListView& list() const { return view->listView(); }
    const WorkingCopyListModel& model() const { return list().listModel(); }

    // The row showing `path` on one side; -1 when there is none.
    int fileRow(const QString& path, bool staged) const {
        for (int row = 0; row < model().rowCount(); ++row) {
            const FileChange* file = model().file(row);
            if (file && file->path == path && file->isStaged == staged) return row;
        }
        return -1;
    }

    // Clicks the row at the point that `where` picks from its rectangle, after scrolling it into view.
    void clickRow(int row, const std::function<QPoint(const QRect&)>& where) {
        ASSERT_GE(row, 0);
        list().scrollTo(model().index(row));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, where(list().rowRect(row)));
    }
    void clickCheckBox(int row) {
        clickRow(row, [&](const QRect& rect) {
            return WorkingCopyRowDelegate::checkBoxRect(rect, model().row(row).isIndented).center();
        });
    }
    void clickName(int row) {
        clickRow(row, [](const QRect& rect) { return QPoint(rect.left() + 90, rect.center().y()); });
    }
    // The header of a section: on its action ("Stage All", "Unstage All") or on its title.
    void clickSectionHeader(bool staged, bool onAction) {
        int header = -1;
        for (int row = 0; row < model().rowCount(); ++row)
            if (model().row(row).kind == WorkingCopyListRow::Kind::sectionHeader && model().row(row).isStagedSection == staged)
                header = row;
        clickRow(header, [&](const QRect& rect) {
            return onAction ? WorkingCopyRowDelegate::sectionActionRect(rect, staged).center()
                            : QPoint(rect.left() + 40, rect.center().y());
        });
    }

    template <typename Widget = QWidget>
    Widget* child(const QString& objectName) const {
        return view->findChild<Widget*>(objectName);
    }

    std::unique_ptr<WorkingCopyView> view;
};
