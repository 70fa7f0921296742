/*
 * Runs git on the pool and returns its raw output through futures. Bounded reads take two git runs
 * in order, the stored size and then the content, and differ only in the form asked of cat-file.
 * The blob read can also run directly, blocking its caller.
 */
#include "Core/GitEngine/GitRawReads.h"

#include "Core/GitEngine/GitRunPool.h"

QFuture<std::optional<QByteArray>> startRawRead(const GitCLIExecutor& cli, const QString& folder,
                                                QStringList arguments) {
    // The task owns copies of the folder and arguments but only refers to the executor, which must
    // outlive the run.
    return GitRunPool::start(
        [&cli, folder, arguments = std::move(arguments)] { return cli.runRawData(arguments, folder); });
}

namespace {

// `object` read by `cat-file <form>`, once its stored size is known to be within the bound.
GitCLIExecutor::BoundedRawData readWithin(const GitCLIExecutor& cli, const QString& folder, const QString& object,
                                          const QString& form, qsizetype maxBytes) {
    const std::optional<QByteArray> size = cli.runRawData({"cat-file", "-s", "--end-of-options", object}, folder);
    bool isSize = false;
    const qint64 bytes = size ? size->trimmed().toLongLong(&isSize) : 0;
    // A failed run or non-numeric output leaves isSize false, which tells it apart from an empty
    // blob's valid size 0.
    if (!isSize) return {};
    // The bound is inclusive: with maxBytes 100, a size of 100 is read and 101 stops here.
    if (bytes > maxBytes) return {.bytes = std::nullopt, .isTooLarge = true};
    return cli.runBoundedRawData({"cat-file", form, "--end-of-options", object}, folder, maxBytes);
}

}  // namespace

GitCLIExecutor::BoundedRawData readBlobWithin(const GitCLIExecutor& cli, const QString& folder, const QString& object,
                                              qsizetype maxBytes) {
    return readWithin(cli, folder, object, QStringLiteral("blob"), maxBytes);
}

QFuture<GitCLIExecutor::BoundedRawData> startBlobRead(const GitCLIExecutor& cli, const QString& folder, QString object,
                                                      qsizetype maxBytes) {
    return GitRunPool::start([&cli, folder, object = std::move(object), maxBytes] {
        return readBlobWithin(cli, folder, object, maxBytes);
    });
}

QFuture<GitCLIExecutor::BoundedRawData> startCheckoutFormRead(const GitCLIExecutor& cli, const QString& folder,
                                                              QString object, qsizetype maxBytes) {
    return GitRunPool::start([&cli, folder, object = std::move(object), maxBytes] {
        return readWithin(cli, folder, object, QStringLiteral("--filters"), maxBytes);
    });
}
