#pragma once

// A store for the window chrome's widget tests: no workspace file, and repositories put straight into the
// library as if they had been loaded.

#include "Core/State/StoreTestSupport.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>

class ChromeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store = std::make_unique<WorkspaceStore>();
    }

    void TearDown() override {
        store.reset();
        StoreTest::TearDown();
    }

    // Appends the repository to the library and answers it as stored.
    RepositoryItem addRepository(RepositoryItem item) {
        store->mutateRepositories([&item](QList<RepositoryItem>& repositories) { repositories << item; });
        return item;
    }

    void showWorkspace(const QUuid& repositoryID) {
        store->setActiveRepositoryID(repositoryID);
        store->setScreenMode(AppScreenMode::repositoryWorkspace);
    }

    template <typename T>
    static T* child(const QWidget& parent, const QString& objectName) {
        T* found = parent.findChild<T*>(objectName);
        EXPECT_NE(found, nullptr) << objectName.toStdString();
        return found;
    }

    // Whether `image` has a visible pixel of about the hue of `color`, whatever its opacity: symbols are
    // one tint with coverage as alpha.
    static bool showsColor(const QImage& image, const QColor& color) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alphaF() < 0.3) continue;
                if (qAbs(pixel.red() - color.red()) < 12 && qAbs(pixel.green() - color.green()) < 12
                    && qAbs(pixel.blue() - color.blue()) < 12)
                    return true;
            }
        }
        return false;
    }

    std::unique_ptr<WorkspaceStore> store;
};
