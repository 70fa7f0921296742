#pragma once

class QNetworkReply;

// For blocking HTTP clients that run off the main thread with a network manager of their own: waits on the
// calling thread (a local event loop) until `reply` has finished.
void waitForNetworkReply(QNetworkReply& reply);
// Whether a reply that carries no HTTP status ended because its transfer time-out ran out.
bool networkReplyTimedOut(const QNetworkReply& reply);
