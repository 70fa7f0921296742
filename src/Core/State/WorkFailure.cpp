/*
 * Turns the failure stored in a future into text by waiting on it and catching what that rethrows;
 * exceptions of other types reach the caller.
 */
#include "Core/State/WorkFailure.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/GitCLIError.h"

QString workFailureDescription(const QFuture<void>& done) {
    try {
        // Waits on a copy because `done` is const; copies share one result.
        QFuture<void>(done).waitForFinished();  // rethrows the work's failure
    } catch (const GitCLIError& error) {
        return error.errorDescription();
    } catch (const FileSystemError& error) {
        return error.errorDescription();
    }
    return {};
}
