#pragma once

#include "Core/State/GitOperationToken.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

// Raises a busy flag of `owner` for as long as the returned token (or a copy of it) lives, counting the
// holders in `count`, so one holder ending never lowers the flag under another. `count` belongs to
// `owner`; both are only touched on the owner's thread, also when the last copy dies on a pool thread.
inline GitOperationToken raiseCountedFlag(QObject* owner, int& count, std::function<void(bool)> setFlag) {
    if (count++ == 0) setFlag(true);
    return GitOperationToken([guard = QPointer<QObject>(owner), &count, setFlag] {
        if (!guard) return;
        QMetaObject::invokeMethod(guard.data(), [guard, &count, setFlag] {
            if (guard && --count == 0) setFlag(false);
        });
    });
}
