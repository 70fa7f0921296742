/*
 * Stores a setting before announcing its key, so a listener reading it again gets the new value.
 */
#include "UI/Support/SettingsNotifier.h"

#include <QSettings>

SettingsNotifier& SettingsNotifier::shared() {
    static SettingsNotifier notifier;
    return notifier;
}

void SettingsNotifier::write(const QString& key, const QVariant& value) {
    QSettings().setValue(key, value);
    emit shared().changed(key);
}
