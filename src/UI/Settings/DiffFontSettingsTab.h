#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QSlider;
class SettingsForm;

// Word highlighting in diffs and the font sizes of diffs and of the built-in terminal, with a live sample
// of the code typeface at the diff size. Open diff views and terminals follow each change at once.
class DiffFontSettingsTab final : public QWidget {
    Q_OBJECT
public:
    explicit DiffFontSettingsTab(QWidget* parent = nullptr);

    // "Diff Font Size (12 pt)": the size as a whole number, its fraction dropped.
    static QString sizeLabel(const QString& title, double size);

private:
    // A slider from 10 to 18 over the size stored under `key` (12 while absent), in a row whose label
    // shows the stored size; moving it stores the new size.
    QSlider* addSizeSlider(SettingsForm& form, const QString& title, const char* objectName, const char* key);
    void showSample();

    QLabel* m_sample = nullptr;
};
