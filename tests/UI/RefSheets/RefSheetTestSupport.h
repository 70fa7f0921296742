#pragma once

// A store whose active repository is a real temporary one, for the ref and remote sheets.

#include "UI/Sheets/SheetTestSupport.h"
#include "support/TempRepo.h"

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
