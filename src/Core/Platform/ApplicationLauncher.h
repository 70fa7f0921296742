#pragma once

#include "Core/Platform/ApplicationCommand.h"

#include <QString>

#include <functional>
#include <utility>

// Hands a file or folder to another application of the desktop. The store talks to this interface only, so
// tests can put a recorder in place of the desktop (DesktopApplicationLauncher is the real one). A launch
// either starts something or ends in a failure report naming what could not be started; never silence.
class ApplicationLauncher {
public:
    // Receives one sentence naming what failed ("Ghostty is not installed (looked for ghostty, …)"). Called on the main thread,
    // during the call that failed or later, when a failure only shows once a helper program has ended; so
    // it must not depend on the launcher still being alive.
    using FailureReport = std::function<void(const QString& message)>;

    virtual ~ApplicationLauncher() = default;

    // Where failures go from now on; until set, nowhere.
    void setFailureReport(FailureReport report) { m_failureReport = std::move(report); }

    // Opens the file or folder at the absolute `path` in the application people know as `appName`
    // ("Terminal", "Visual Studio Code", ...).
    virtual void openInApplication(const QString& appName, const QString& path) = 0;
    // Shows the file manager on the folder holding `path`, with `path` selected. A failure is reported as
    // "Could not show “name” in the file manager: <what went wrong>"; or, when `onProblem` is given, only what
    // went wrong ("xdg-open is not installed") goes to it, for a caller that says it in its own words. Either
    // may come after the call returned.
    virtual void revealInFileManager(const QString& path, FailureReport onProblem = nullptr) = 0;
    // Opens `path` with the application the desktop uses for files of its type.
    virtual void openWithDefaultApplication(const QString& path) = 0;

    // Opens the file at `path` in the desktop's default text editor, whatever its type, so a script or a
    // desktop entry is shown rather than run.
    virtual void openInTextEditor(const QString& path) = 0;
    // Where applications are looked for: those of this session unless the launcher is told otherwise.
    virtual ApplicationSearchPaths searchPaths() const { return ApplicationSearchPaths::ofSession(); }

protected:
    // A copy, so a report that arrives late never reaches through a launcher that is gone.
    FailureReport failureReport() const { return m_failureReport ? m_failureReport : [](const QString&) {}; }
    void reportFailure(const QString& message) const { failureReport()(message); }

private:
    FailureReport m_failureReport;
};
