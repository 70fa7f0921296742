#pragma once

// A store whose active repository is a real temporary one, for the ref and remote sheets.

#include "UI/Sheets/SheetTestSupport.h"
#include "support/TempRepo.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

class RefSheetTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        repo = std::make_unique<TempRepo>();
    }
    void TearDown() override {
        SheetTest::TearDown();
        repo.reset();
    }

    // Makes `repository` the active one under `name` and loads it.
    void activate(const TempRepo& repository, const QString& name = QStringLiteral("widgets")) {
        const RepositoryItem item{.name = name, .localPath = repository.path()};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        reload();
    }

    void reload() {
        auto loaded = store->refreshActiveRepository(true);
        ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    }

    // Lets queued work run for a moment, where the test shows that nothing happens.
    static void settle() { waitFor([] { return false; }, std::chrono::milliseconds(300)); }

    std::unique_ptr<TempRepo> repo;
};

// Whether `shown` is `signal` as a text takes it: the signal's hue, made as dark or light as reading it needs.
inline bool showsSignalHue(const QColor& shown, const QColor& signal) {
    if (shown.hsvHue() < 0 || shown.hsvSaturation() < 100) return false;
    const int distance = std::abs(shown.hsvHue() - signal.hsvHue());
    return std::min(distance, 360 - distance) <= 12;
}
