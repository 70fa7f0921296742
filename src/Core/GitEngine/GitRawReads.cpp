#include "Core/GitEngine/GitRawReads.h"

#include "Core/GitEngine/GitRunPool.h"

QFuture<std::optional<QByteArray>> startRawRead(const GitCLIExecutor& cli, const QString& folder,
                                                QStringList arguments) {
    return GitRunPool::start(
        [&cli, folder, arguments = std::move(arguments)] { return cli.runRawData(arguments, folder); });
}

GitCLIExecutor::BoundedRawData readBlobWithin(const GitCLIExecutor& cli, const QString& folder, const QString& object,
                                              qsizetype maxBytes) {
    const std::optional<QByteArray> size = cli.runRawData({"cat-file", "-s", "--end-of-options", object}, folder);
    bool isSize = false;
    const qint64 bytes = size ? size->trimmed().toLongLong(&isSize) : 0;
    if (!isSize) return {};
    if (bytes > maxBytes) return {.bytes = std::nullopt, .isTooLarge = true};
    return cli.runBoundedRawData({"cat-file", "blob", "--end-of-options", object}, folder, maxBytes);
}

QFuture<GitCLIExecutor::BoundedRawData> startBlobRead(const GitCLIExecutor& cli, const QString& folder, QString object,
                                                      qsizetype maxBytes) {
    return GitRunPool::start([&cli, folder, object = std::move(object), maxBytes] {
        return readBlobWithin(cli, folder, object, maxBytes);
    });
}
