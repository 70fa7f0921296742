/*
 * Builds a page of display settings for diffs and the terminal: a highlight toggle, two font size
 * sliders and a sample of the code font. A moved slider writes its size through SettingsNotifier
 * and relabels its own row. The sample is not updated by the slider directly; it listens for the
 * notifier's change signal and rereads the stored diff size, so a change announced from elsewhere
 * reaches it too.
 */
#include "UI/Settings/DiffFontSettingsTab.h"

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/SettingsToggle.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/SettingsNotifier.h"
#include "UI/Terminal/KelvoBottomDockView.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double defaultFontSize = 12;
constexpr int smallestFontSize = 10;
constexpr int largestFontSize = 18;

double storedFontSize(const char* key) { return QSettings().value(QLatin1String(key), defaultFontSize).toDouble(); }

} // namespace

DiffFontSettingsTab::DiffFontSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName("diffFontSettingsTab");
    auto* form = new SettingsForm;

    QLabel* engine = SheetStyle::secondaryLabel(QStringLiteral("KelvoGit Built-in Diff (Intra-line · Image · SVG)"), 13, form);
    engine->setObjectName("diffEngineDescription");
    form->addRow(QStringLiteral("Diff Engine"), engine);
    form->addRow(QStringLiteral("Highlight changed words/characters inside modified lines"),
                 settingsToggle("diffWordHighlightToggle", DiffView::wordHighlightKey, true, form));
    addSizeSlider(*form, QStringLiteral("Diff Font Size"), "diffFontSizeSlider", DiffView::fontSizeKey);
    addSizeSlider(*form, QStringLiteral("Built-in Terminal Font Size"), "terminalFontSizeSlider",
                  KelvoBottomDockView::fontSizeKey);

    m_sample = SheetStyle::secondaryLabel({}, 12, form);
    m_sample->setObjectName("codeTypefaceSample");
    form->addRow(QStringLiteral("Code Typeface"), m_sample);
    // Needs m_sample, so the label is created first; this call gives it its initial font and text.
    showSample();
    connect(&SettingsNotifier::shared(), &SettingsNotifier::changed, this, [this](const QString& key) {
        // The sample depends on the diff size alone, so changes to other keys, the terminal size
        // included, are ignored.
        if (key == QLatin1String(DiffView::fontSizeKey)) showSample();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::scrolling(form, this));
}

QString DiffFontSettingsTab::sizeLabel(const QString& title, double size) {
    // Truncates instead of rounding: 12.9 gives "(12 pt)". The integer cast keeps a decimal point
    // or exponent out of the label.
    return title + QStringLiteral(" (") + QString::number(static_cast<long long>(std::trunc(size))) + QStringLiteral(" pt)");
}

QSlider* DiffFontSettingsTab::addSizeSlider(SettingsForm& form, const QString& title, const char* objectName,
                                            const char* key) {
    auto* slider = new QSlider(Qt::Horizontal, &form);
    slider->setObjectName(QLatin1String(objectName));
    // Set before the value, so that the stored size is clamped to 10 to 18 and not to the slider's
    // built-in range. A stored 13.7 puts the slider at 13, and a stored 24 puts it at 18.
    slider->setRange(smallestFontSize, largestFontSize);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setFixedWidth(200);
    const double stored = storedFontSize(key);
    slider->setValue(static_cast<int>(std::trunc(stored)));
    QWidget* row = form.addRow(sizeLabel(title, stored), slider);
    // Connected after the stored size is shown, so showing it (even clamped into the range) writes nothing.
    connect(slider, &QSlider::valueChanged, row, [row, title, key = QString::fromLatin1(key)](int size) {
        SettingsNotifier::write(key, double(size));
        SettingsForm::setRowLabel(row, sizeLabel(title, size));
    });
    return slider;
}

void DiffFontSettingsTab::showSample() {
    const QFont font = DesignFonts::monospaced(storedFontSize(DiffView::fontSizeKey));
    m_sample->setFont(font);
    // The face the desktop really gives for the monospaced font, which is what diffs are drawn in.
    m_sample->setText(QFontInfo(font).family());
}
