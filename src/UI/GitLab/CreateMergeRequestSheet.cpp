/*
 * Collects the details of a merge request, offers presets for target and title, and passes them to
 * the store. presetFields() fills the form once during construction; after that the user or
 * generateWithAI() may overwrite title and description. Two flags, one for the AI text and one for
 * the creation, are each set before an asynchronous store call and cleared in its callback. Every
 * change of a flag is followed by updateButtons(), which derives the buttons and the spinner from
 * the flags and the title.
 */
#include "UI/GitLab/CreateMergeRequestSheet.h"

#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/GitLab/CreationSheetClosing.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/EditableTextEditor.h"
#include "UI/Support/WhenFinished.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets from top to bottom and presets the fields last, since presetFields() and
// updateButtons() use widgets created along the way.
CreateMergeRequestSheet::CreateMergeRequestSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName("createMergeRequestSheet");
    setWindowTitle("Create GitLab Merge Request");
    QVBoxLayout* column = SheetStyle::installColumn(*this, 520);

    QHBoxLayout* header = SheetStyle::headerRow("arrow.triangle.merge", "Create GitLab Merge Request", this);
    header->addStretch(1);
    m_aiSpinner = new ProgressSpinner(14, this);
    m_aiSpinner->setObjectName("aiSpinner");
    m_aiSpinner->hide();
    m_aiButton = new DesignButton("Generate with AI", DesignButton::Kind::bordered, this);
    m_aiButton->setObjectName("generateWithAIButton");
    m_aiButton->setSymbol("sparkles");
    connect(m_aiButton, &QPushButton::clicked, this, &CreateMergeRequestSheet::generateWithAI);
    // Spinner and button sit side by side, but updateButtons() shows just one of them, so the
    // spinner seems to take the button's place.
    header->addWidget(m_aiSpinner);
    header->addWidget(m_aiButton);
    column->addLayout(header);

    auto* branches = new QHBoxLayout;
    branches->setSpacing(8);
    branches->addWidget(SheetStyle::secondaryLabel("Source:", 12, this));
    m_sourceBadge = plainTextLabel(sourceBranch(), DesignFonts::monospaced(12, QFont::DemiBold), "sourceBranchBadge", this);
    m_sourceBadge->setContentsMargins(7, 3, 7, 3);
    setPaletteFollowingStyleSheet(*m_sourceBadge, "QLabel { background: rgba(128, 128, 128, 0.14); border-radius: 5px; }");
    branches->addWidget(m_sourceBadge);
    branches->addWidget(new SymbolView("arrow.right", 12, [](const QPalette& palette) {
        return SheetStyle::primary(palette, 0.55);
    }, this));
    branches->addWidget(SheetStyle::secondaryLabel("Target:", 12, this));
    // This "main" also serves as the fallback: presetFields() leaves it alone when the repository
    // has neither a local "main" nor a local "master".
    m_targetField = new QLineEdit("main", this);
    m_targetField->setObjectName("targetBranchField");
    m_targetField->setPlaceholderText("main");
    m_targetField->setFont(DesignFonts::monospaced(12));
    m_targetField->setFixedWidth(150);
    branches->addWidget(m_targetField);
    branches->addStretch(1);
    column->addLayout(branches);

    m_titleField = new QLineEdit(this);
    m_titleField->setObjectName("mergeRequestTitleField");
    m_titleField->setPlaceholderText("Merge request title");
    column->addWidget(m_titleField);

    auto* description = new QVBoxLayout;
    description->setSpacing(4);
    description->addWidget(SheetStyle::secondaryLabel("Description (Markdown)", 11, this, QFont::Medium));
    m_descriptionField = new EditableTextEditor(this);
    m_descriptionField->setObjectName("mergeRequestDescriptionField");
    m_descriptionField->setFont(DesignFonts::system(12));
    m_descriptionField->setFixedHeight(140);
    description->addWidget(m_descriptionField);
    column->addLayout(description);

    auto* options = new QHBoxLayout;
    options->setSpacing(16);
    m_removeSourceBranch = new QCheckBox("Delete source branch when merged", this);
    m_removeSourceBranch->setObjectName("removeSourceBranchCheckBox");
    // Deleting the source branch is on by default, squashing is off.
    m_removeSourceBranch->setChecked(true);
    m_squash = new QCheckBox("Squash commits", this);
    m_squash->setObjectName("squashCheckBox");
    options->addWidget(m_removeSourceBranch);
    options->addWidget(m_squash);
    options->addStretch(1);
    column->addLayout(options);

    m_createButton = SheetStyle::addButtonRow(*column, *this, "Create Merge Request").confirm;
    m_createButton->setObjectName("createMergeRequestButton");
    connect(m_createButton, &QPushButton::clicked, this, &CreateMergeRequestSheet::create);
    connect(m_titleField, &QLineEdit::textChanged, this, &CreateMergeRequestSheet::updateButtons);

    presetFields();
    // Needed even after presetFields(): setText() emits textChanged only when the text really
    // changes, so an empty preset title would leave the buttons in their initial state.
    updateButtons();
}

// Asks the store anew on each call. Without an active repository the answer is "HEAD", so callers
// always get some text to show or send.
QString CreateMergeRequestSheet::sourceBranch() const {
    const auto repository = m_store.activeRepository();
    return repository ? repository->currentBranch : QStringLiteral("HEAD");
}

// Guesses the target branch and the title from the active repository. With a local "master" but no
// "main", and a first listed commit "Fix login", the fields become "master" and "Fix login".
void CreateMergeRequestSheet::presetFields() {
    const auto repository = m_store.activeRepository();
    if (repository) {
        // Remote branches are left out, so a "main" known only from a remote does not count.
        // `repository` is a local copy or handle that outlives this lambda, which makes capturing
        // by reference fine.
        const auto hasLocal = [&](const QString& name) {
            return std::any_of(repository->branches.cbegin(), repository->branches.cend(),
                               [&](const Branch& branch) { return !branch.isRemote && branch.name == name; });
        };
        // "main" wins when both branches exist.
        if (hasLocal("main"))
            m_targetField->setText("main");
        else if (hasLocal("master"))
            m_targetField->setText("master");
    }
    // The subject of the first commit in the list is used; with no repository or no commits the
    // title falls back to the source branch's name.
    if (m_titleField->text().isEmpty())
        m_titleField->setText(repository && !repository->commits.isEmpty() ? repository->commits.first().subject
                                                                            : sourceBranch());
}

// Asks the store for a title and a description based on the two branches, and replaces both fields
// when the answer comes.
void CreateMergeRequestSheet::generateWithAI() {
    m_isGeneratingAI = true;
    updateButtons();
    whenFinished(this, m_store.generatePRDescriptionWithAI(m_targetField->text(), sourceBranch()),
                 [this](const std::optional<GeneratedPRDescription>& generated) {
                     // An empty result leaves title and description as they were typed.
                     if (generated) {
                         m_titleField->setText(generated->title);
                         m_descriptionField->load(generated->body);
                     }
                     // Cleared for both outcomes, otherwise the spinner would stay and the AI
                     // button would not return.
                     m_isGeneratingAI = false;
                     updateButtons();
                 });
}

void CreateMergeRequestSheet::create() {
    // Repeats the condition under which updateButtons() enables the button, so a call by another
    // route cannot start a second request or send a blank title. The check trims the title, but
    // the text is passed on as typed.
    if (m_isCreating || m_titleField->text().trimmed().isEmpty()) return;
    m_isCreating = true;
    updateButtons();
    closeWhenCreated(*this,
                     m_store.createMergeRequest(m_titleField->text(), m_descriptionField->textToSave(), sourceBranch(),
                            m_targetField->text(), m_removeSourceBranch->isChecked(), m_squash->isChecked()),
                     [this] {
                         // Reached after a failure only; it enables the button again for another
                         // try. After a success the sheet closes with the flag still set.
                         m_isCreating = false;
                         updateButtons();
                     });
}

// The one place where the flags turn into widget states. A running AI generation does not disable
// Create, because the two flags are independent.
void CreateMergeRequestSheet::updateButtons() {
    m_aiButton->setEnabled(!m_isGeneratingAI);
    m_aiButton->setVisible(!m_isGeneratingAI);
    m_aiSpinner->setVisible(m_isGeneratingAI);
    m_createButton->setEnabled(!m_isCreating && !m_titleField->text().trimmed().isEmpty());
}
