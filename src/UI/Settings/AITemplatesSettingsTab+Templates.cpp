/*
 * Builds the commit template section of the settings and keeps it in step with the store. The
 * controls write to the store, and its two change signals lead back to showTemplates(), which
 * brings the picker, the prompt and the delete button up to date. Typing in the prompt goes
 * through editSelectedPrompt() and can come back the same way, so two guards stop the circle: the
 * prompt is loaded only when it differs from the text shown, and m_showingTemplate marks text
 * changes that come from showing.
 */
#include "UI/Settings/AITemplatesSettingsTab.h"

#include "Core/Models/GraphemeText.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/TextFieldFrame.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/EditableTextEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qsizetype shortLabelLength = 14;

// The prompt editor's box: the text background, outlined with a hairline, around a borderless editor.
class PromptEditorFrame final : public QWidget {
public:
    // Adding the editor to the layout makes this frame its parent, whichever parent it was created
    // with. The fixed height leaves the editor 76 - 6 = 70 pixels, and a longer prompt scrolls
    // inside it.
    PromptEditorFrame(QPlainTextEdit* editor, QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 3, 4, 3);
        layout->addWidget(editor);
        editor->setFrameShape(QFrame::NoFrame);
        editor->viewport()->setAutoFillBackground(false);
        setFixedHeight(76);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TextFieldFrame::paint(painter, QRectF(rect()), 6, palette());
    }
};

// The position of the template with `id` in `templates`, else -1.
qsizetype positionOf(const QList<CommitMessageTemplate>& templates, const QUuid& id) {
    for (qsizetype i = 0; i < templates.size(); ++i)
        if (templates[i].id == id) return i;
    return -1;
}

} // namespace

QString AITemplatesSettingsTab::shortLabelForName(const QString& name) {
    return GraphemeText::leading(name, shortLabelLength);
}

// Only a starting text, which can be edited in the prompt box afterwards. The name goes in as
// given: "Jira Ticket" yields "Write a commit message following the Jira Ticket format: ...".
QString AITemplatesSettingsTab::promptForName(const QString& name) {
    return QStringLiteral("Write a commit message following the ") + name
           + QStringLiteral(" format: concise summary under 50 chars + clear bullet points.");
}

void AITemplatesSettingsTab::buildTemplatesSection(SettingsForm& form) {
    form.addSection(QStringLiteral("Commit Message Templates"));
    m_templatePicker = new QComboBox(&form);
    m_templatePicker->setObjectName("activeTemplatePicker");
    m_templatePicker->setMinimumWidth(200);
    // `activated` is sent only when a person picks a row. The clear() and setCurrentIndex() calls
    // in showTemplates() do not send it, so showing the store's state never writes a selection
    // back.
    connect(m_templatePicker, &QComboBox::activated, this, [this](int row) {
        m_store.setSelectedTemplateID(QUuid(m_templatePicker->itemData(row).toString()));
        m_store.persistWorkspace();
    });
    form.addRow(QStringLiteral("Active Template"), m_templatePicker);

    auto* promptColumn = new QWidget(&form);
    auto* promptLayout = new QVBoxLayout(promptColumn);
    promptLayout->setContentsMargins(0, 0, 0, 0);
    promptLayout->setSpacing(6);
    promptLayout->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Template Prompt Instructions"), 11,
                                                       promptColumn, QFont::Medium));
    m_prompt = new EditableTextEditor(promptColumn);
    m_prompt->setObjectName("templatePromptEditor");
    m_prompt->setFont(DesignFonts::monospaced(11.5));
    connect(m_prompt, &EditableTextEditor::textChanged, this, &AITemplatesSettingsTab::editSelectedPrompt);
    promptLayout->addWidget(new PromptEditorFrame(m_prompt, promptColumn));
    m_promptRow = form.addWideRow(promptColumn);

    auto* addRow = new QWidget(&form);
    auto* addLayout = new QHBoxLayout(addRow);
    addLayout->setContentsMargins(0, 0, 0, 0);
    m_newTemplateName = new QLineEdit(addRow);
    m_newTemplateName->setObjectName("newTemplateNameField");
    m_newTemplateName->setPlaceholderText(QStringLiteral("New template name (e.g. Jira Ticket)"));
    m_addTemplate = new DesignButton(QStringLiteral("Add Template"), DesignButton::Kind::bordered, addRow);
    m_addTemplate->setObjectName("addTemplateButton");
    // An empty field has sent no textChanged yet, so the first state is set by hand. After that
    // the button follows the trimmed text, and a name of spaces alone leaves it disabled.
    m_addTemplate->setEnabled(false);
    connect(m_newTemplateName, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_addTemplate->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_addTemplate, &DesignButton::clicked, this, &AITemplatesSettingsTab::addTemplate);
    m_deleteTemplate = new DesignButton(QStringLiteral("Delete Selected"), DesignButton::Kind::bordered, addRow);
    m_deleteTemplate->setObjectName("deleteTemplateButton");
    m_deleteTemplate->setTint(KelvoTheme::coralSignal());
    // The selection is looked up at the click, so the button needs no update when another template
    // is chosen.
    connect(m_deleteTemplate, &DesignButton::clicked, this,
            [this] { m_store.deleteCommitTemplate(m_store.selectedTemplate().id); });
    addLayout->addWidget(m_newTemplateName, 1);
    addLayout->addWidget(m_addTemplate);
    addLayout->addWidget(m_deleteTemplate);
    form.addWideRow(addRow);

    connect(&m_store, &WorkspaceStore::commitTemplatesChanged, this, &AITemplatesSettingsTab::showTemplates);
    connect(&m_store, &WorkspaceStore::selectedTemplateIDChanged, this, &AITemplatesSettingsTab::showTemplates);
    // The signals report later changes only; this call fills the section for the first time.
    showTemplates();
}

void AITemplatesSettingsTab::showTemplates() {
    const QList<CommitMessageTemplate>& templates = m_store.commitTemplates();
    const QUuid selectedID = m_store.selectedTemplate().id;

    QStringList names;
    QStringList ids;
    for (const CommitMessageTemplate& entry : templates) {
        names.append(entry.name);
        ids.append(entry.id.toString());
    }
    // The picker itself is the record of what was last shown, so its rows are read back for the
    // comparison. Names and ids both count: a renamed, moved, added or removed template causes a
    // rebuild, and two templates with the same name are still told apart.
    QStringList shownNames;
    QStringList shownIDs;
    for (int row = 0; row < m_templatePicker->count(); ++row) {
        shownNames.append(m_templatePicker->itemText(row));
        shownIDs.append(m_templatePicker->itemData(row).toString());
    }
    // Rebuilt only when the rows differ, so a prompt edit does not reset an open picker.
    if (names != shownNames || ids != shownIDs) {
        m_templatePicker->clear();
        for (qsizetype row = 0; row < names.size(); ++row) m_templatePicker->addItem(names[row], ids[row]);
    }
    // -1 when the list does not hold the selected template. The picker then shows no choice, the
    // prompt row is hidden and the prompt text is left alone.
    const qsizetype selected = positionOf(templates, selectedID);
    m_templatePicker->setCurrentIndex(int(selected));

    m_promptRow->setVisible(selected >= 0);
    // After typing, the store already holds the text shown, so nothing is loaded over what the
    // person is writing. Only another template or a change from elsewhere gets past this test.
    if (selected >= 0 && shownPrompt() != templates[selected].systemPrompt) {
        // Replacing the text is no edit of the template.
        m_showingTemplate = true;
        m_prompt->load(templates[selected].systemPrompt);
        m_showingTemplate = false;
    }
    // Hidden when fewer than two templates are left, so the last one cannot be deleted from here.
    m_deleteTemplate->setVisible(templates.size() >= 2);
}

void AITemplatesSettingsTab::editSelectedPrompt() {
    if (m_showingTemplate) return;
    // Addressed by id, looked up at the moment of the edit, so an edit never lands on another template.
    const qsizetype selected = positionOf(m_store.commitTemplates(), m_store.selectedTemplate().id);
    // Without a selected template there is nothing to write to, and the edit is dropped.
    if (selected < 0) return;
    // A copy is changed and handed back whole, so the id, the name and the other fields stay as
    // the store had them.
    CommitMessageTemplate edited = m_store.commitTemplates()[selected];
    edited.systemPrompt = shownPrompt();
    m_store.updateCommitTemplate(edited);
}

// Read through the form it was shown in: the editor's own plain text would give a no-break space back as a
// space and U+2028 as a line feed, changing what the person never touched.
QString AITemplatesSettingsTab::shownPrompt() const { return m_prompt->textToSave(); }

void AITemplatesSettingsTab::addTemplate() {
    // Trimmed as in the check that enables the button. The blank test here means an empty name
    // adds nothing, however this method is reached.
    const QString name = m_newTemplateName->text().trimmed();
    if (!name.isEmpty()) m_store.addCommitTemplate(name, shortLabelForName(name), promptForName(name));
    // Clearing a filled field sends textChanged, which disables the add button again until a new
    // name is typed.
    m_newTemplateName->clear();
}
