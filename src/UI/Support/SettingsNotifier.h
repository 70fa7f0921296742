#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Tells the open views that a user-defaults value changed, so a choice made in the settings window shows
// at once (the diff's font, the terminal's font) without any view polling. Every reader still reads the
// value itself, with its own default; this only says when to read it again. Main thread only.
class SettingsNotifier final : public QObject {
    Q_OBJECT
public:
    static SettingsNotifier& shared();
    // Stores `value` under `key` and announces the change.
    static void write(const QString& key, const QVariant& value);

signals:
    void changed(const QString& key);

private:
    SettingsNotifier() = default;
};
