#pragma once

class QCheckBox;
class QWidget;

// A check box bound to the Boolean user-defaults value `key`: it shows the stored value, or
// `defaultValue` while the key is absent (showing never writes it), and stores each change the user makes
// at once, announcing it to the views that follow the key.
QCheckBox* settingsToggle(const char* objectName, const char* key, bool defaultValue, QWidget* parent);
