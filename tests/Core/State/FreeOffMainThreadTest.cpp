/*
 * Checks that freeOffMainThread destroys the value it is given on a pool thread, and that giving
 * away one of two copies leaves the other whole.
 */
#include "Core/State/BackgroundWork.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Notes the thread that destroys the last of its copies.
struct FreeProbe {
    std::shared_ptr<std::atomic<QThread*>> freedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    std::shared_ptr<int> payload = std::make_shared<int>(1);

    FreeProbe() = default;
    FreeProbe(const FreeProbe&) = default;
    FreeProbe(FreeProbe&&) = default;
    ~FreeProbe() {
        // A moved-from probe has null pointers and is passed over. The count still includes this
        // probe's own share, as members go after the destructor's body, so 1 means the last
        // holder.
        if (freedOn && payload && payload.use_count() == 1) freedOn->store(QThread::currentThread());
    }
};

}  // namespace

TEST(FreeOffMainThread, TheLastCopyIsFreedOnThePoolAndASharedOneOnlyLetsGo) {
    QThreadPool pool;
    FreeProbe kept;
    const auto freedOn = kept.freedOn;
    {
        FreeProbe copy = kept;
        freeOffMainThread(pool, std::move(copy));
    }
    pool.waitForDone();
    EXPECT_EQ(freedOn->load(), nullptr) << "another copy still holds it";
    EXPECT_EQ(kept.payload.use_count(), 1);

    freeOffMainThread(pool, std::move(kept));
    pool.waitForDone();
    ASSERT_NE(freedOn->load(), nullptr);
    EXPECT_NE(freedOn->load(), QThread::currentThread());
}
