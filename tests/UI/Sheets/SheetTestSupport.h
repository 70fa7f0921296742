#pragma once

// A fresh store for the sheet tests (no workspace file before or after), the toasts it shows, and helpers
// to find a sheet's widgets by object name and to type into them.

#include <gtest/gtest.h>

#include "Core/Platform/DataFolder.h"
#include "Core/State/WorkspaceStore.h"
#include "support/WaitFor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <memory>

class SheetTest : public testing::Test {
protected:
    void SetUp() override {
        clearDataFolder();
        store = std::make_unique<WorkspaceStore>();
        QObject::connect(store.get(), &WorkspaceStore::toastChanged, [this] {
            if (store->toast()) toasts.append(*store->toast());
        });
    }
    void TearDown() override {
        // The store's last signals (a toast expiring as it goes) must not reach the recorder above.
        QObject::disconnect(store.get(), nullptr, nullptr, nullptr);
        store.reset();
        clearDataFolder();
    }

    static void clearDataFolder() {
        const QString folder = DataFolder::kelvoDirectory();
        if (QFileInfo(folder).isDir()) QDir(folder).removeRecursively();
    }

    template <typename Widget>
    static Widget* child(const QWidget& sheet, const char* objectName) {
        auto* found = sheet.findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << "no widget " << objectName;
        return found;
    }

    // Replaces the field's text the way typing does (the field has the focus and gets key events).
    static void retype(QLineEdit& field, const QString& text) {
        field.setFocus();
        field.selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(&field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(&field, text);
        }
    }

    // Clicks the check box on its box (its widget is wider than what it reacts to).
    static void clickCheckBox(QCheckBox& box) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
    }

    // Shows the sheet and waits until it is on screen, as the router would present it.
    static void present(QDialog& sheet) {
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    }

    std::unique_ptr<WorkspaceStore> store;
    QList<ToastMessage> toasts;
};
