/*
 * Builds a settings page for external applications, a command line launcher and update checks. The
 * constructor first creates the widgets of the three sections, then runs detection and colouring,
 * which both rely on those widgets existing. Detection runs again whenever the page is shown: it
 * refills the application pickers and rereads where the launcher is installed. Picks go straight
 * to QSettings, while the update controls are wired to the shared updater in both directions.
 * Launcher actions end in one method that derives the section's look from the installed path and
 * the last message.
 */
#include "UI/Settings/GeneralSettingsTab.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/ApplicationCommand.h"
#include "Core/Platform/KelvoUpdaterController.h"
#include "Core/Tools/ExternalDevToolsService.h"
#include "Core/Tools/KelvoCLIToolInstaller.h"
#include "Core/Tools/PreferredApplications.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Settings/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString autoFetchKey = QStringLiteral("kelvo.autoFetchMinutes");

// The label is what the person reads and the value is what gets stored, so a mark such as "
// (Installed)" never reaches the settings.
struct PickerRow {
    QString label;
    QVariant value;
};

// Fills `picker` and selects the row of the key's stored value (the default while the key is absent). A
// stored value that names no row is shown as a row of its own, so it stays as it is until another is picked.
void fillPicker(QComboBox& picker, const QList<PickerRow>& rows, const QString& key, const QVariant& defaultValue) {
    const QVariant stored = QSettings().value(key, defaultValue);
    // The application pickers are refilled at each detection, so the old rows have to go first.
    picker.clear();
    for (const PickerRow& row : rows) picker.addItem(row.label, row.value);
    // Compares the rows' values, not their labels, so the marks in the labels do not affect the
    // match.
    int index = picker.findData(stored);
    if (index < 0) {
        picker.addItem(stored.toString(), stored);
        index = picker.count() - 1;
    }
    // Selecting a row from code does not emit `activated`, the signal makePicker writes on, so
    // filling a picker leaves the settings untouched.
    picker.setCurrentIndex(index);
}

// Writes the picked row's value, and only on a pick by the person.
QComboBox* makePicker(const char* objectName, const QString& key, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QString::fromUtf8(objectName));
    // Wide enough for the longest application name with its " (Installed)" mark.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(26);
    // The value is looked up at the moment of the pick, so the handler stays right after the rows
    // have been replaced. The picker is also the connection's context, which ends the handler with
    // it.
    QObject::connect(picker, &QComboBox::activated, picker,
                     [picker, key](int index) { QSettings().setValue(key, picker->itemData(index)); });
    return picker;
}

// Fills an application picker: the applications this machine runs under their own names, marked
// " (Installed)", then the choice in force (stored, else `defaultName`) when it is none of them. That row is
// bare while the name still starts an application here (another desktop's name for one), and marked
// " (Not Installed)" when it starts nothing, so no row reads as if it ran. Rows store the bare name.
void fillApplicationPicker(QComboBox& picker, const QStringList& runnable, const QString& key,
                           const QString& defaultName, const ApplicationSearchPaths& searchPaths) {
    QList<PickerRow> rows;
    // With A and B runnable and C stored, the rows become "A (Installed)", "B (Installed)" and
    // either "C" or "C (Not Installed)", holding the values A, B and C.
    for (const QString& name : runnable) rows.append({name + QStringLiteral(" (Installed)"), name});
    const QString chosen = QSettings().value(key, defaultName).toString();
    // Adding the choice here gives it a suitable label; otherwise fillPicker would append it as a
    // bare name, even if it starts nothing.
    if (!runnable.contains(chosen)) {
        const bool starts = applicationLocation(chosen, searchPaths).has_value();
        rows.append({starts ? chosen : chosen + QStringLiteral(" (Not Installed)"), chosen});
    }
    fillPicker(picker, rows, key, defaultName);
}

}  // namespace

GeneralSettingsTab::GeneralSettingsTab(WorkspaceStore& /*store*/, QWidget* parent)
    : QWidget(parent),
      m_updater(KelvoUpdaterController::shared()),
      m_cliInstalledPath(KelvoCLIToolInstaller::installedPath()) {
    setObjectName(QStringLiteral("generalSettingsTab"));
    auto* form = new SettingsForm;
    addApplicationsSection(*form);
    addCommandLineToolSection(*form);
    addUpdatesSection(*form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::scrolling(form, this));
    // Has to follow the three sections, since it fills their pickers and sets the launcher widgets
    // through pointers that are null until then.
    refreshDetections();
    // The labels get their colours here and not when they are made, so this comes after the last
    // section has registered its labels.
    applyColors();
}

// Registers the label for applyColors but does not colour it. A label added after construction
// would keep its default colour until the next palette change.
QLabel* GeneralSettingsTab::secondaryLabel(const QString& text, qreal points, const char* objectName, QWidget* parent) {
    QLabel* label = plainTextLabel(text, DesignFonts::system(points), objectName, parent);
    m_secondaryLabels.append(label);
    return label;
}

// Recomputes the colours from the page's current palette. The feed and installed labels are
// handled apart from the list because they can take the aquamarine signal colour; the feed label
// falls back to the secondary colour when updates are not configured.
void GeneralSettingsTab::applyColors() {
    const QColor secondary = ForegroundStyle::secondary(palette());
    for (QLabel* label : std::as_const(m_secondaryLabels)) {
        // Works on a copy of the label's own palette, so only the text colour changes and the
        // other roles stay as they were.
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, secondary);
        label->setPalette(labelPalette);
    }
    QPalette feedPalette = m_updateFeedLabel->palette();
    feedPalette.setColor(QPalette::WindowText,
                         m_updater.isConfigured() ? ForegroundStyle::signal(KelvoTheme::aquamarine(), palette()) : secondary);
    m_updateFeedLabel->setPalette(feedPalette);
    QPalette installedPalette = m_cliInstalledLabel->palette();
    installedPalette.setColor(QPalette::WindowText, ForegroundStyle::signal(KelvoTheme::aquamarine(), palette()));
    m_cliInstalledLabel->setPalette(installedPalette);
}

void GeneralSettingsTab::changeEvent(QEvent* event) {
    // Setting a child label's palette sends the change event to that label, not to this page, so
    // applyColors does not trigger itself.
    if (event->type() == QEvent::PaletteChange) applyColors();
    QWidget::changeEvent(event);
}

// Picks up applications or a launcher installed or removed while the page was hidden. Qt also
// sends a show event when a minimized window is restored, so detection runs then as well.
void GeneralSettingsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshDetections();
}

void GeneralSettingsTab::refreshDetections() {
    // The search paths are taken once and passed on, so the three pickers are filled from the same
    // set of paths.
    reloadApplicationPickers(ApplicationSearchPaths::ofSession());
    // Only the path is reread; m_cliStatusMessage is kept, so the outcome of the last install or
    // uninstall remains visible after a refresh.
    m_cliInstalledPath = KelvoCLIToolInstaller::installedPath();
    showCommandLineToolState();
}

void GeneralSettingsTab::addApplicationsSection(SettingsForm& form) {
    form.addSection(QStringLiteral("External Developer Apps"));
    QWidget* box = &form;
    // The three application pickers are created empty here and get their rows from
    // reloadApplicationPickers, which runs at the end of construction and on each refresh.
    m_editorPicker = makePicker("preferredEditorPicker", PreferredApplications::editorKey, box);
    form.addRow(QStringLiteral("Preferred Code Editor"), m_editorPicker);

    m_terminalPicker = makePicker("preferredTerminalPicker", PreferredApplications::terminalKey, box);
    form.addRow(QStringLiteral("External Terminal"), m_terminalPicker);

    m_diffToolPicker = makePicker("preferredMergeToolPicker", PreferredApplications::diffToolKey, box);
    form.addRow(QStringLiteral("External Diff / Merge Tool"), m_diffToolPicker);

    QComboBox* autoFetch = makePicker("autoFetchPicker", autoFetchKey, box);
    // Filled once, because the intervals do not depend on what is installed. With the key absent,
    // "Every 5 minutes" is selected; a stored 10 matches no row and appears as an extra row "10".
    fillPicker(*autoFetch,
               {{QStringLiteral("Off"), 0},
                {QStringLiteral("Every 5 minutes"), 5},
                {QStringLiteral("Every 15 minutes"), 15},
                {QStringLiteral("Every 30 minutes"), 30}},
               autoFetchKey, 5);
    QWidget* row = form.addRow(QStringLiteral("Background Auto-Fetch"), autoFetch,
                               QStringLiteral("Saved, but not applied: KelvoGit does not fetch in the background yet. "
                                              "Use Fetch to update."));
    // The result of findChild is used unchecked, so this relies on the form giving the row's note
    // a label named "settingsRowNote". Renaming it there would break this line.
    row->findChild<QLabel*>(QStringLiteral("settingsRowNote"))->setObjectName(QStringLiteral("autoFetchNote"));
}

void GeneralSettingsTab::reloadApplicationPickers(const ApplicationSearchPaths& searchPaths) {
    // The editor's default depends on which editors are detected, unlike the fixed defaults of the
    // other two pickers. It can therefore change between refreshes while no editor is stored, and
    // showing it does not store it.
    fillApplicationPicker(*m_editorPicker, runnableApplications(ExternalDevToolsService::editorNames(), searchPaths),
                          PreferredApplications::editorKey,
                          PreferredApplications::defaultEditor(ExternalDevToolsService::detectInstalledEditors(searchPaths)),
                          searchPaths);
    fillApplicationPicker(*m_diffToolPicker, runnableApplications(ExternalDevToolsService::diffToolNames(), searchPaths),
                          PreferredApplications::diffToolKey, PreferredApplications::defaultDiffTool, searchPaths);
    fillApplicationPicker(*m_terminalPicker, runnableApplications(PreferredApplications::terminalNames, searchPaths),
                          PreferredApplications::terminalKey, PreferredApplications::defaultTerminal, searchPaths);
}

void GeneralSettingsTab::addCommandLineToolSection(SettingsForm& form) {
    form.addSection(QStringLiteral("Command Line Tool (`kelvogit .`)"));
    auto* box = new QWidget(&form);
    box->setObjectName(QStringLiteral("commandLineToolSection"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The checkmark and the path share one container, so showCommandLineToolState can show or hide
    // them together.
    m_cliInstalledRow = new QWidget(box);
    auto* installedRow = new QHBoxLayout(m_cliInstalledRow);
    installedRow->setContentsMargins(0, 0, 0, 0);
    installedRow->setSpacing(5);
    auto* checkmark = new QLabel(m_cliInstalledRow);
    checkmark->setPixmap(symbolPixmap(u"checkmark.circle.fill", QSizeF(13, 13), KelvoTheme::aquamarine(), devicePixelRatioF()));
    installedRow->addWidget(checkmark);
    m_cliInstalledLabel = plainTextLabel(QString(), DesignFonts::system(12, QFont::Medium), "cliInstalledLabel", m_cliInstalledRow);
    installedRow->addWidget(m_cliInstalledLabel, 1);
    texts->addWidget(m_cliInstalledRow);

    m_cliNotInstalledLabel = secondaryLabel(QString(), 11.5, "cliNotInstalledLabel", box);
    // A fixed text: its command renders as code.
    m_cliNotInstalledLabel->setTextFormat(Qt::RichText);
    m_cliNotInstalledLabel->setText(
        QStringLiteral("Not installed \u2014 install to open repos from any terminal with <code>kelvogit .</code>"));
    m_cliNotInstalledLabel->setWordWrap(true);
    texts->addWidget(m_cliNotInstalledLabel);

    m_cliStatusLabel = secondaryLabel(QString(), 10.5, "cliStatusLabel", box);
    m_cliStatusLabel->setWordWrap(true);
    texts->addWidget(m_cliStatusLabel);
    row->addLayout(texts, 1);

    // Created without a text, because showCommandLineToolState chooses between "Install CLI Tool"
    // and "Reinstall".
    m_cliInstallButton = new CompactButton(QString(), CompactButton::Look::prominent, CompactButton::Size::small, box);
    m_cliInstallButton->setObjectName(QStringLiteral("cliInstallButton"));
    connect(m_cliInstallButton, &QPushButton::clicked, this, &GeneralSettingsTab::installCommandLineTool);
    row->addWidget(m_cliInstallButton, 0, Qt::AlignVCenter);

    m_cliUninstallButton =
        new CompactButton(QStringLiteral("Uninstall"), CompactButton::Look::bordered, CompactButton::Size::small, box);
    m_cliUninstallButton->setObjectName(QStringLiteral("cliUninstallButton"));
    m_cliUninstallButton->setTint(KelvoTheme::coralSignal());
    connect(m_cliUninstallButton, &QPushButton::clicked, this, &GeneralSettingsTab::uninstallCommandLineTool);
    row->addWidget(m_cliUninstallButton, 0, Qt::AlignVCenter);
    form.addWideRow(box);
}

// Sets the whole section from m_cliInstalledPath and m_cliStatusMessage, so callers update those
// two first. The installed row and the "Not installed" text are never set visible together, and
// the uninstall button goes with the installed row.
void GeneralSettingsTab::showCommandLineToolState() {
    const bool installed = m_cliInstalledPath.has_value();
    m_cliInstalledRow->setVisible(installed);
    // The path may be dereferenced only when there is one; otherwise the label keeps its old text,
    // which is hidden along with its row.
    if (installed) m_cliInstalledLabel->setText(QStringLiteral("Installed at ") + *m_cliInstalledPath);
    m_cliNotInstalledLabel->setVisible(!installed);
    m_cliStatusLabel->setText(m_cliStatusMessage);
    // Before the first install or uninstall the message is empty, and the label is hidden so that
    // it takes no space.
    m_cliStatusLabel->setVisible(!m_cliStatusMessage.isEmpty());
    m_cliInstallButton->setText(installed ? QStringLiteral("Reinstall") : QStringLiteral("Install CLI Tool"));
    m_cliUninstallButton->setVisible(installed);
}

void GeneralSettingsTab::installCommandLineTool() {
    const auto result = KelvoCLIToolInstaller::install();
    // The path is asked for again instead of being inferred from the result. If a reinstall fails
    // but a launcher is still found, the page goes on showing "Installed at" with its path, next
    // to the message about the attempt.
    m_cliInstalledPath = KelvoCLIToolInstaller::installedPath();
    m_cliStatusMessage = result.message;
    showCommandLineToolState();
}

void GeneralSettingsTab::uninstallCommandLineTool() {
    const auto result = KelvoCLIToolInstaller::uninstall();
    // Reread for the same reason as after an install: if a launcher is still found, the section
    // stays in its installed state and "Uninstall" remains available.
    m_cliInstalledPath = KelvoCLIToolInstaller::installedPath();
    m_cliStatusMessage = result.message;
    showCommandLineToolState();
}

void GeneralSettingsTab::addUpdatesSection(SettingsForm& form) {
    form.addSection(QStringLiteral("Software Updates"));
    QWidget* box = &form;
    auto* autoCheck = new QCheckBox(box);
    autoCheck->setObjectName(QStringLiteral("autoCheckUpdatesToggle"));
    // Set before the signals are connected, so showing the current choice does not call the
    // updater's setter.
    autoCheck->setChecked(m_updater.automaticallyChecksForUpdates());
    // A build that names no update feed never checks: the choice would change nothing.
    autoCheck->setEnabled(m_updater.isConfigured());
    connect(autoCheck, &QCheckBox::toggled, &m_updater, &KelvoUpdaterController::setAutomaticallyChecksForUpdates);
    // Together with the line above this keeps box and updater in step. It does not loop, because
    // QCheckBox emits `toggled` only when its state really changes.
    connect(&m_updater, &KelvoUpdaterController::automaticallyChecksForUpdatesChanged, autoCheck, &QCheckBox::setChecked);
    form.addRow(QStringLiteral("Automatically check for updates"), autoCheck);

    QLabel* version = secondaryLabel(m_updater.currentVersionLabel(), 12, "installedVersionLabel", box);
    // Replaces the system font given by secondaryLabel; the label stays registered there, so its
    // colour still follows the palette.
    version->setFont(DesignFonts::monospaced(12));
    form.addRow(QStringLiteral("Installed Version"), version);

    auto* feed = new QWidget(box);
    auto* feedRow = new QHBoxLayout(feed);
    feedRow->setContentsMargins(0, 0, 0, 0);
    feedRow->setSpacing(8);
    const bool configured = m_updater.isConfigured();
    m_updateFeedLabel = plainTextLabel(configured ? QStringLiteral("Active")
                                                  : QStringLiteral("Update checks are not configured in this build."),
                                       DesignFonts::system(11, QFont::Medium), "updateFeedStateLabel", feed);
    feedRow->addWidget(m_updateFeedLabel);
    auto* checkNow = new CompactButton(QStringLiteral("Check Now\u2026"), CompactButton::Look::bordered,
                                       CompactButton::Size::small, feed);
    checkNow->setObjectName(QStringLiteral("checkForUpdatesButton"));
    // Gives the button its starting state; the signal connected below keeps it current when the
    // updater's readiness changes.
    checkNow->setEnabled(m_updater.canCheckForUpdates());
    connect(checkNow, &QPushButton::clicked, &m_updater, &KelvoUpdaterController::checkForUpdates);
    connect(&m_updater, &KelvoUpdaterController::canCheckForUpdatesChanged, checkNow, &QWidget::setEnabled);
    feedRow->addWidget(checkNow);
    form.addRow(QStringLiteral("Update Feed"), feed);
}
