/*
 * Binds the commit form to the workspace store in both directions. Edits, clicks and shortcuts
 * call the store; its change signals come back to three refresh methods, for the draft text, the
 * template menu and the controls' labels and enabled states, which read the store again instead of
 * taking a value from the signal. Apart from its widgets the view keeps one flag, raised while the
 * store's description is loaded into the editor. Rebuilding the menu ends with a refresh of the
 * controls, and each way to commit goes through the same check.
 */
#include "UI/WorkingCopy/CommitComposerView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/Support/EditableTextEditor.h"
#include "UI/Support/MenuText.h"
#include "UI/Support/PlainToolTip.h"
#include "UI/Support/ShortcutText.h"
#include "UI/WorkingCopy/CommitDescriptionEditor.h"
#include "UI/WorkingCopy/CommitSubjectField.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString stagedCountText(int count) {
    return count == 1 ? QStringLiteral("1 staged") : QString::number(count) + QStringLiteral(" staged");
}

}  // namespace

CommitComposerView::CommitComposerView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_templateButton(new CompactButton({}, CompactButton::Look::bordered, CompactButton::Size::small, this)),
      m_templateMenu(new QMenu(this)),
      m_reviewButton(new CompactButton({}, CompactButton::Look::bordered, CompactButton::Size::small, this)),
      m_generateButton(new CompactButton(QStringLiteral("Generate"), CompactButton::Look::bordered,
                                         CompactButton::Size::small, this)),
      m_subject(new CommitSubjectField(this)),
      m_description(new CommitDescriptionEditor(this)),
      m_amend(new QCheckBox(QStringLiteral("Amend"), this)),
      m_stagedCount(new QLabel(this)),
      m_commitButton(new CompactButton(QStringLiteral("Commit"), CompactButton::Look::prominent,
                                       CompactButton::Size::small, this)) {
    setObjectName(QStringLiteral("CommitComposerView"));
    m_templateButton->setObjectName(QStringLiteral("templateMenuButton"));
    m_templateMenu->setObjectName(QStringLiteral("templateMenu"));
    m_reviewButton->setObjectName(QStringLiteral("reviewButton"));
    m_generateButton->setObjectName(QStringLiteral("generateButton"));
    m_amend->setObjectName(QStringLiteral("amendCheckBox"));
    m_stagedCount->setObjectName(QStringLiteral("stagedCountLabel"));
    m_commitButton->setObjectName(QStringLiteral("commitButton"));

    auto* title = new QLabel(QStringLiteral("Commit"), this);
    title->setFont(DesignFonts::system(11.5, QFont::DemiBold));
    title->setForegroundRole(QPalette::PlaceholderText);
    m_templateButton->setMenu(m_templateMenu);
    // In a narrow column the template's name gives way first, cut with an ellipsis.
    m_templateButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_templateButton->setToolTip(QStringLiteral("Choose AI commit message template (configure templates in Settings %1)")
                                     .arg(ShortcutText::native(ShortcutText::fromGlyphs(u"\u2318,"))));
    m_reviewButton->setSymbol(QStringLiteral("checkmark.shield"));
    m_reviewButton->setToolTip(QStringLiteral("Run Pre-Commit AI Code Review on working changes"));
    m_generateButton->setSymbol(QStringLiteral("sparkles"));

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_templateButton);
    header->addWidget(m_reviewButton);
    header->addWidget(m_generateButton);

    m_amend->setFont(DesignFonts::system(11.5));
    m_stagedCount->setFont(DesignFonts::system(11));
    m_stagedCount->setForegroundRole(QPalette::PlaceholderText);
    const QKeySequence commitShortcut = ShortcutText::fromGlyphs(u"\u2318\u21A9");
    m_commitButton->setAccessoryText(ShortcutText::native(commitShortcut));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(m_amend);
    actions->addStretch(1);
    actions->addSpacing(4);
    actions->addWidget(m_stagedCount);
    actions->addWidget(m_commitButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    column->addLayout(header);
    column->addWidget(m_subject);
    column->addWidget(m_description);
    column->addLayout(actions);
    // The height is fixed to what the column asks for, so the composer grows when the description
    // field grows and takes no spare room from the views around it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The draft is the store's: edits go there, and the fields follow it (a generated message, a commit).
    connect(&m_subject->lineEdit(), &QLineEdit::textEdited, &m_store, &WorkspaceStore::setCommitSubject);
    // Only the person's edits go back: the text the store gave is already the store's, and read back through
    // the editor it would come back changed (a no-break space as a space, U+2028 as a line feed), taken then
    // for an edit of the person's own.
    connect(&m_description->textEdit(), &EditableTextEditor::textChanged, this, [this] {
        if (!m_showingDraft) m_store.setCommitDescription(shownDescription());
    });
    connect(&m_subject->lineEdit(), &QLineEdit::returnPressed, this, &CommitComposerView::commitIfPossible);
    connect(m_commitButton, &QPushButton::clicked, this, &CommitComposerView::commitIfPossible);
    auto* shortcut = new QShortcut(commitShortcut, this);
    // Window context lets the keys work while the focus is anywhere in the window, not only inside
    // the composer.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &CommitComposerView::commitIfPossible);
    // clicked comes from the user alone, while toggled would also fire for the setChecked in
    // refreshControls and send the store's own value back to it.
    connect(m_amend, &QCheckBox::clicked, &m_store, &WorkspaceStore::setAmendEnabled);
    connect(m_reviewButton, &QPushButton::clicked, &m_store, &WorkspaceStore::runPreCommitAIReview);
    connect(m_generateButton, &QPushButton::clicked, &m_store, &WorkspaceStore::generateAICommitMessage);

    for (const auto signal : {&WorkspaceStore::commitSubjectChanged, &WorkspaceStore::commitDescriptionChanged})
        connect(&m_store, signal, this, &CommitComposerView::refreshDraft);
    for (const auto signal : {&WorkspaceStore::commitTemplatesChanged, &WorkspaceStore::selectedTemplateIDChanged})
        connect(&m_store, signal, this, &CommitComposerView::rebuildTemplateMenu);
    // These signals cover what refreshControls and canCommit read: if either starts to read
    // something more, its signal belongs here too, or the buttons go stale. The description is
    // absent because neither looks at it.
    for (const auto signal :
         {&WorkspaceStore::commitSubjectChanged, &WorkspaceStore::isAmendEnabledChanged,
          &WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
          &WorkspaceStore::isRunningGitOperationChanged, &WorkspaceStore::isGeneratingCommitMessageChanged,
          &WorkspaceStore::isRunningAIReviewChanged, &WorkspaceStore::commitTemplatesChanged,
          &WorkspaceStore::selectedTemplateIDChanged})
        connect(&m_store, signal, this, &CommitComposerView::refreshControls);
    // The signals report only later changes, so the state at opening is read here by hand.
    refreshDraft();
    rebuildTemplateMenu();
    refreshControls();
}

// A summary of spaces trims to nothing and fails at once. With a real summary, 0 staged files and
// amend off, the answer is still no; with amend on, or with 1 staged file, only a running git
// operation blocks it. No active repository counts as nothing staged.
bool CommitComposerView::canCommit() const {
    if (m_store.commitSubject().trimmed().isEmpty()) return false;
    const auto repository = m_store.activeRepository();
    const bool hasStaged = repository && repository->stagedCount() > 0;
    // With nothing staged, only an amend (of the message alone) has something to do.
    if (!hasStaged && !m_store.isAmendEnabled()) return false;
    return !m_store.isRunningGitOperation();
}

// Return in the summary and the window shortcut do not pass through the button, so its disabled
// state cannot hold them back; the check is made here against the store's present state.
void CommitComposerView::commitIfPossible() {
    if (canCommit()) m_store.commitStagedChanges();
}

void CommitComposerView::refreshDraft() {
    // Only a text that differs is written back, so the caret stays where the user is typing.
    if (m_subject->lineEdit().text() != m_store.commitSubject()) m_subject->lineEdit().setText(m_store.commitSubject());
    // The comparison uses the same form of the text that is sent to the store, so an edit the
    // store keeps as given compares equal when its signal returns, and the editor is not reloaded
    // under the user's caret.
    if (shownDescription() != m_store.commitDescription()) {
        m_showingDraft = true;
        m_description->textEdit().load(m_store.commitDescription());
        m_showingDraft = false;
    }
}

QString CommitComposerView::shownDescription() const {
    return m_description->textEdit().textToSave();
}

// Starts from an empty menu each time, so entries of removed or renamed templates do not linger.
// The check mark goes by id and not by name, so two templates with the same name are still told
// apart.
void CommitComposerView::rebuildTemplateMenu() {
    const CommitMessageTemplate selected = m_store.selectedTemplate();
    m_templateMenu->clear();
    m_templateMenu->addSection(QStringLiteral("AI Commit Templates"));
    for (const CommitMessageTemplate& commitTemplate : m_store.commitTemplates()) {
        QAction* item = m_templateMenu->addAction(menuText(commitTemplate.name));
        item->setCheckable(true);
        item->setChecked(commitTemplate.id == selected.id);
        // The id is captured by value because the handler runs long after the loop's reference is
        // gone.
        connect(item, &QAction::triggered, this, [this, id = commitTemplate.id] {
            m_store.setSelectedTemplateID(id);
            m_store.persistWorkspace();
        });
    }
    m_templateMenu->addSeparator();
    QAction* generate = m_templateMenu->addAction(menuText(QStringLiteral("Generate with ") + selected.shortLabel));
    // refreshControls finds the entry by this name, since each rebuild replaces the action and a
    // kept pointer would dangle. The two strings must change together.
    generate->setObjectName(QStringLiteral("generateWithTemplateAction"));
    connect(generate, &QAction::triggered, &m_store, &WorkspaceStore::generateAICommitMessage);
    m_templateButton->setText(menuText(selected.shortLabel));
    m_generateButton->setToolTip(
        plainToolTip(QStringLiteral("Generate commit message from staged diff using %1 template (%2)")
                         .arg(selected.name, ShortcutText::native(ShortcutText::fromGlyphs(u"\u21E7\u2318G")))));
    // A new action starts enabled, so the Generate entry needs its real state set again after each
    // rebuild.
    refreshControls();
}

// Derives the controls from the store in one pass, so it can run after any of the signals and in
// any order. With no active repository nothing counts as changed: Review, Generate and Amend are
// off and the label reads "0 staged".
void CommitComposerView::refreshControls() {
    const auto repository = m_store.activeRepository();
    const bool hasChanges = repository && !repository->workingCopyFiles.isEmpty();
    for (QAction* action : m_templateMenu->actions()) {
        if (action->objectName() == QStringLiteral("generateWithTemplateAction")) action->setEnabled(hasChanges);
    }
    m_reviewButton->setEnabled(hasChanges && !m_store.isRunningAIReview());
    m_generateButton->setEnabled(hasChanges && !m_store.isGeneratingCommitMessage());
    m_generateButton->setShowsProgress(m_store.isGeneratingCommitMessage());
    // Amending replaces the last commit, so a repository without commits has nothing to amend.
    m_amend->setEnabled(repository && !repository->commits.isEmpty());
    m_amend->setChecked(m_store.isAmendEnabled());
    m_stagedCount->setText(stagedCountText(repository ? repository->stagedCount() : 0));
    m_commitButton->setText(m_store.isAmendEnabled() ? QStringLiteral("Amend") : QStringLiteral("Commit"));
    m_commitButton->setEnabled(canCommit());
}

// The color is read from the palette at each paint, so a theme change needs no handler here.
void CommitComposerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}
