/*
 * Builds a settings page that edits stored choices in place, with no separate save step. The
 * constructor creates the widgets section by section and fills the provider fields from QSettings,
 * while the API key arrives later from the keyring. Typing in the endpoint or model field goes out
 * through SettingsNotifier, and typing in the key field goes to the keyring. Picking an engine
 * stores it first, then overwrites endpoint and model, then recomputes which rows are visible from
 * the stored engine rather than from the picker.
 */
#include "UI/Settings/AITemplatesSettingsTab.h"

#include "Core/AI/AIKeychainStore.h"
#include "Core/AI/AIProviderSettings.h"
#include "Core/Models/AIProviderPreset.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Support/SettingsNotifier.h"
#include "UI/Support/WhenFinished.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int fieldMinimumWidth = 240;
// What the model field shows while its key is absent; the AI operations fall back to the preset's model.
const QString modelShownWhenAbsent = QStringLiteral("gpt-4o-mini");

// The fallback stands in only while the key is absent; a key stored with empty text comes back
// empty.
QString storedText(QStringView key, const QString& fallback) {
    return QSettings().value(key.toString(), fallback).toString();
}

QLineEdit* monospacedField(const char* objectName, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(objectName));
    field->setFont(DesignFonts::monospaced(12));
    field->setMinimumWidth(fieldMinimumWidth);
    return field;
}

} // namespace

AITemplatesSettingsTab::AITemplatesSettingsTab(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setObjectName("aiTemplatesSettingsTab");
    auto* form = new SettingsForm;
    buildProviderSection(*form);
    buildTemplatesSection(*form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::scrolling(form, this));
}

void AITemplatesSettingsTab::buildProviderSection(SettingsForm& form) {
    form.addSection(QStringLiteral("Provider"));
    m_engine = new QComboBox(&form);
    m_engine->setObjectName("aiEnginePicker");
    // Each item's text is the preset's raw value itself, so choosePreset can compare and store the
    // text without a mapping.
    for (const AIProviderPreset preset : allAIProviderPresetCases()) m_engine->addItem(rawValue(preset));
    // A stored text that names no preset matches no row until the user picks one.
    m_engine->setCurrentIndex(m_engine->findText(storedText(AIProviderSettings::providerKey,
                                                            rawValue(AIProviderPreset::localSmart)),
                                                 Qt::MatchExactly | Qt::MatchCaseSensitive));
    // `activated` fires on a user's pick and not on setCurrentIndex, so showing the stored preset
    // writes nothing. It also fires when the current row is picked again, which choosePreset has
    // to allow for.
    connect(m_engine, &QComboBox::activated, this, &AITemplatesSettingsTab::choosePreset);
    form.addFieldRow(QStringLiteral("Engine"), m_engine);

    m_endpoint = monospacedField("aiEndpointField", &form);
    m_endpoint->setText(storedText(AIProviderSettings::endpointKey, QString()));
    m_endpoint->setCursorPosition(0);  // a long address shows its beginning
    // `textEdited` reports typing but not setText, so filling the field stores nothing; code that
    // changes the field itself must also write the setting.
    connect(m_endpoint, &QLineEdit::textEdited, this,
            [](const QString& text) { SettingsNotifier::write(AIProviderSettings::endpointKey.toString(), text); });
    m_endpointRow = form.addFieldRow(QStringLiteral("Endpoint URL"), m_endpoint);

    m_model = monospacedField("aiModelField", &form);
    m_model->setText(storedText(AIProviderSettings::modelKey, modelShownWhenAbsent));
    connect(m_model, &QLineEdit::textEdited, this,
            [](const QString& text) { SettingsNotifier::write(AIProviderSettings::modelKey.toString(), text); });
    m_modelRow = form.addFieldRow(QStringLiteral("Model"), m_model);

    m_key = new QLineEdit(&form);
    m_key->setObjectName("aiKeyField");
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setMinimumWidth(fieldMinimumWidth);
    // Each edit replaces the stored key; the keyring takes the writes in the order they were made, so the
    // last edit is what stays. The key itself is never logged.
    connect(m_key, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_keyEdited = true;
        AIKeychainStore::saveAPIKey(text);
    });
    m_keyRow = form.addFieldRow(QStringLiteral("API Key (stored in the system keyring)"), m_key);
    // The answer is put in with setText, which does not emit `textEdited`, so loading the key
    // neither saves it back nor marks it as edited.
    loadStoredKey();
    // Must come after the three rows are assigned, because it uses their pointers unchecked.
    showPresetFields();
}

void AITemplatesSettingsTab::loadStoredKey() {
    whenFinished(this, AIKeychainStore::loadAPIKey(), [this](const QString& key) {
        // The keyring answers later; what the user typed meanwhile is newer than what it read.
        if (!m_keyEdited) m_key->setText(key);
    });
}

void AITemplatesSettingsTab::choosePreset(int row) {
    const QString chosen = m_engine->itemText(row);
    const QString stored = storedText(AIProviderSettings::providerKey, rawValue(AIProviderPreset::localSmart));
    // Picking the preset already in force must not reset the endpoint and model the user typed.
    // With no provider stored, picking localSmart also ends here, since the fallback equals the
    // choice.
    if (chosen == stored) return;
    // Stored before showPresetFields runs, because that method reads the preset back from the
    // settings.
    SettingsNotifier::write(AIProviderSettings::providerKey.toString(), chosen);
    if (const auto preset = aiProviderPresetFromRawValue(chosen)) {
        m_endpoint->setText(defaultBaseURL(*preset));
        m_endpoint->setCursorPosition(0);
        m_model->setText(defaultModel(*preset));
        // The setText calls above do not trigger the `textEdited` handlers, so both defaults are
        // written explicitly.
        SettingsNotifier::write(AIProviderSettings::endpointKey.toString(), m_endpoint->text());
        SettingsNotifier::write(AIProviderSettings::modelKey.toString(), m_model->text());
    }
    showPresetFields();
}

void AITemplatesSettingsTab::showPresetFields() {
    // A stored text that names no preset gives an empty optional; both conditions below are then
    // false and all three rows are hidden.
    const auto preset = aiProviderPresetFromRawValue(
        storedText(AIProviderSettings::providerKey, rawValue(AIProviderPreset::localSmart)));
    const bool callsEndpoint = preset && *preset != AIProviderPreset::localSmart;
    // An empty optional compares unequal to any preset, so no separate check is needed. A preset
    // other than localSmart and these two shows endpoint and model but no key row.
    const bool sendsKey = preset == AIProviderPreset::openAI || preset == AIProviderPreset::customOpenAICompatible;
    m_endpointRow->setVisible(callsEndpoint);
    m_modelRow->setVisible(callsEndpoint);
    m_keyRow->setVisible(sendsKey);
}
