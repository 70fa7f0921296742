#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/RepositoryAnalytics.h"

RepoAnalyticsSnapshot RepositoryActor::loadRepositoryAnalytics(int maxCommits) const {
    GitRunOptions options;
    options.allowNonZeroExit = true;  // a repository without commits still has files and objects to count
    options.isBackgroundRead = true;
    // Colour, signatures and the output encoding are pinned, so user configuration cannot change the lines.
    QFuture<PooledRun> logRun = gitInPool({"log", "--no-color", "--no-show-signature", "--encoding=UTF-8", "-n",
                                           QString::number(maxCommits), RepositoryAnalytics::logFormatArgument(),
                                           "--numstat"},
                                          options);
    QFuture<PooledRun> filesRun = gitInPool({"ls-files"}, options);
    QFuture<PooledRun> objectsRun = gitInPool({"count-objects", "-vH"}, options);

    // A read that cannot run counts as empty output; the other two still count.
    const auto output = [](QFuture<PooledRun>& run) -> QString {
        try {
            return run.result().take().stdout;
        } catch (const GitCLIError&) {
            return {};
        }
    };
    const QString log = output(logRun);
    const QString files = output(filesRun);
    const QString objects = output(objectsRun);
    return RepositoryAnalytics::aggregate(log, files, objects);
}
