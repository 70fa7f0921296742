#include "Core/GitEngine/GitRawReads.h"

#include "Core/GitEngine/GitRunPool.h"

QFuture<std::optional<QByteArray>> startRawRead(const GitCLIExecutor& cli, const QString& folder,
                                                QStringList arguments) {
    return GitRunPool::start(
        [&cli, folder, arguments = std::move(arguments)] { return cli.runRawData(arguments, folder); });
}

QFuture<std::optional<QByteArray>> startBoundedRawRead(const GitCLIExecutor& cli, const QString& folder,
                                                       QStringList arguments, qsizetype maxBytes) {
    return GitRunPool::start([&cli, folder, arguments = std::move(arguments), maxBytes] {
        return cli.runBoundedRawData(arguments, folder, maxBytes).bytes;
    });
}
