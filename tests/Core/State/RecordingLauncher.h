#pragma once

#include "Core/Platform/ApplicationLauncher.h"

#include <QString>
#include <QStringList>
#include <QTimer>

// Records what would be opened instead of starting anything; an application in `notInstalled` fails the
// way the desktop launcher reports it, and a reveal fails later, the way a file manager that answers late does.
class RecordingLauncher final : public ApplicationLauncher {
public:
    void openInApplication(const QString& appName, const QString& path) override {
        calls.append(QStringLiteral("open %1: %2").arg(appName, path));
        if (notInstalled.contains(appName)) reportFailure(appName + QStringLiteral(" is not installed"));
    }
    void revealInFileManager(const QString& path, FailureReport onProblem = nullptr) override {
        calls.append(QStringLiteral("reveal: ") + path);
        if (!revealFails) return;
        if (onProblem)
            QTimer::singleShot(50, [onProblem] { onProblem(QStringLiteral("no file manager answered")); });
        else
            QTimer::singleShot(50, [report = failureReport()] { report(QStringLiteral("No file manager answered")); });
    }
    void openWithDefaultApplication(const QString& path) override { calls.append(QStringLiteral("default: ") + path); }
    void openInTextEditor(const QString& path) override { calls.append(QStringLiteral("text editor: ") + path); }
    ApplicationSearchPaths searchPaths() const override { return paths; }

    QStringList calls;
    // Where editors are looked for; by default nowhere, so none of the machine's own is found.
    ApplicationSearchPaths paths{.executableFolders = {QStringLiteral("/nonexistent")}};
    QStringList notInstalled;
    bool revealFails = false;
};
