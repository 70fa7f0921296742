#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Holds back the unfinished operating-system command at the end of a read (ESC ] … without its BEL or
// ESC \ yet) until the rest arrives, so the terminal parser always sees a title or folder report whole:
// the parser loses the head of such a command when it is split over two writes. A tail that grows past
// `maxHeldBytes` is let through as it is, so a stray ESC ] cannot stall the output.
class OscTailHoldback {
public:
    static constexpr qsizetype maxHeldBytes = 4096;

    // The bytes that can go to the parser now: what was held, followed by `incoming`, minus a new
    // unfinished tail.
    QByteArray pass(QByteArrayView incoming);
    void clear() { m_held.clear(); }
    qsizetype heldSize() const { return m_held.size(); }

private:
    QByteArray m_held;
};
