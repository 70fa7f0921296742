#pragma once

#include "Core/Platform/ApplicationLauncher.h"

#include <QString>
#include <QStringList>

// Records what would be opened instead of starting anything.
class RecordingLauncher final : public ApplicationLauncher {
public:
    void openInApplication(const QString& appName, const QString& path) override {
        calls.append(QStringLiteral("open %1: %2").arg(appName, path));
    }
    void revealInFileManager(const QString& path) override { calls.append(QStringLiteral("reveal: ") + path); }
    void openWithDefaultApplication(const QString& path) override { calls.append(QStringLiteral("default: ") + path); }

    QStringList calls;
};
