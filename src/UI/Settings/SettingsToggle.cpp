#include "UI/Settings/SettingsToggle.h"

#include "UI/Support/SettingsNotifier.h"

#include <QCheckBox>
#include <QSettings>

QCheckBox* settingsToggle(const char* objectName, const char* key, bool defaultValue, QWidget* parent) {
    auto* toggle = new QCheckBox(parent);
    toggle->setObjectName(QLatin1String(objectName));
    toggle->setChecked(QSettings().value(QLatin1String(key), defaultValue).toBool());
    // Connected after the stored value is shown, so showing it writes nothing.
    QObject::connect(toggle, &QCheckBox::toggled, toggle,
                     [key = QString::fromLatin1(key)](bool on) { SettingsNotifier::write(key, on); });
    return toggle;
}
