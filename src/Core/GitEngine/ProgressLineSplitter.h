#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// Cuts one output stream, arriving in chunks of any size, into the lines a progress display shows.
// Git redraws a progress line with a carriage return, so each carriage return and each line feed ends
// a line. Lines are split as bytes and decoded only when complete, so a character cut in two by a read
// still arrives whole; each line is trimmed, and blank lines are dropped.
class ProgressLineSplitter {
public:
    using LineHandler = std::function<void(const QString&)>;

    void feed(QByteArrayView chunk, const LineHandler& onLine);
    // Hands over the last line when the stream ended without a line end.
    void finish(const LineHandler& onLine);

private:
    QByteArray m_unfinishedLine;
};
