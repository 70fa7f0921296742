/*
 * Blocks on a reply through a nested event loop and classifies its error.
 */
#include "Core/Platform/NetworkReplyWait.h"

#include <QEventLoop>
#include <QNetworkReply>

void waitForNetworkReply(QNetworkReply& reply) {
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A finished reply does not signal again, so exec() would never return.
    if (!reply.isFinished()) loop.exec();
}

bool networkReplyTimedOut(const QNetworkReply& reply) {
    return reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError;
}
