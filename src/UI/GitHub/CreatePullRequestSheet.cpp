/*
 * Builds the pull request form from the store's active repository and hands the finished values
 * back to the store. The constructor reads the repository once to fill the branch label, the base
 * picker and a first draft of title and body; after that the widgets themselves hold the state.
 * generateWithAI can replace the draft when the store answers, and create passes on what the
 * widgets contain at that moment, then closes the sheet.
 */
#include "UI/GitHub/CreatePullRequestSheet.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/EditableTextEditor.h"
#include "UI/Support/WhenFinished.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CreatePullRequestSheet::CreatePullRequestSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("createPullRequestSheet");
    setWindowTitle(QStringLiteral("Create Pull Request"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 480);

    QHBoxLayout* header = SheetStyle::headerRow(QStringLiteral("arrow.triangle.pull"),
                                                QStringLiteral("Create Pull Request on GitHub"), this);
    header->addStretch();
    m_aiSpinner = new ProgressSpinner(12, this);
    m_aiSpinner->hide();
    header->addWidget(m_aiSpinner);
    m_aiButton = new DesignButton(QStringLiteral("Generate with AI"), DesignButton::Kind::bordered, this);
    m_aiButton->setObjectName("generateWithAIButton");
    m_aiButton->setSymbol(QStringLiteral("sparkles"));
    m_aiButton->setTextFont(DesignFonts::system(11.5, QFont::Medium));
    connect(m_aiButton, &QPushButton::clicked, this, &CreatePullRequestSheet::generateWithAI);
    header->addWidget(m_aiButton);
    column->addLayout(header);

    // Without an active repository the sheet still opens: the head reads "HEAD", the picker offers
    // only "main", and title and body start empty.
    const auto repository = m_store.activeRepository();
    auto* branchRow = new QHBoxLayout;
    branchRow->setSpacing(8);
    auto* from = new QLabel(QStringLiteral("From: ") + (repository ? repository->currentBranch : QStringLiteral("HEAD")), this);
    from->setObjectName("headBranchLabel");
    from->setTextFormat(Qt::PlainText);
    from->setFont(DesignFonts::monospaced(12, QFont::Medium));
    from->setContentsMargins(8, 4, 8, 4);
    const QColor accent = SheetStyle::withOpacity(palette().color(QPalette::Highlight), 0.12);
    from->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); border-radius: 6px; }")
                            .arg(accent.red())
                            .arg(accent.green())
                            .arg(accent.blue())
                            .arg(accent.alphaF()));
    branchRow->addWidget(from);
    branchRow->addWidget(new SymbolView(QStringLiteral("arrow.right"), 12,
                                        [](const QPalette& palette) { return ForegroundStyle::secondary(palette); }, this));
    branchRow->addWidget(new QLabel(QStringLiteral("Base"), this));
    m_basePicker = new QComboBox(this);
    m_basePicker->setObjectName("baseBranchPicker");
    m_basePicker->setFixedWidth(170);
    QStringList localBranches;
    if (repository) {
        for (const Branch& branch : repository->branches)
            if (!branch.isRemote) localBranches.append(branch.name);
    }
    m_basePicker->addItems(localBranches.isEmpty() ? QStringList{QStringLiteral("main")} : localBranches);
    // A QComboBox that is not editable ignores text it has no item for, so the items must be in
    // place first. defaultBaseBranch gets the real list, not the fallback, and answers "main" for
    // an empty one, which matches the single fallback item.
    m_basePicker->setCurrentText(defaultBaseBranch(localBranches));
    branchRow->addWidget(m_basePicker);
    branchRow->addStretch();
    column->addLayout(branchRow);

    m_titleField = new QLineEdit(this);
    m_titleField->setObjectName("pullRequestTitleField");
    m_titleField->setPlaceholderText(QStringLiteral("Pull Request title"));
    column->addWidget(m_titleField);

    m_bodyEditor = new EditableTextEditor(this);
    m_bodyEditor->setObjectName("pullRequestBodyEditor");
    m_bodyEditor->setFont(DesignFonts::system(12));
    m_bodyEditor->setFixedHeight(110);
    m_bodyEditor->setTabChangesFocus(true);
    m_bodyEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_bodyEditor);

    m_draft = new QCheckBox(QStringLiteral("Create as Draft Pull Request"), this);
    m_draft->setObjectName("draftCheckBox");
    column->addWidget(m_draft);

    m_createButton = SheetStyle::addButtonRow(*column, *this, QStringLiteral("Create Pull Request")).confirm;
    m_createButton->setObjectName("createPullRequestButton");
    connect(m_createButton, &QPushButton::clicked, this, &CreatePullRequestSheet::create);
    connect(m_titleField, &QLineEdit::textChanged, this, &CreatePullRequestSheet::showCreateEnabled);

    // The newest commit's message is the first draft.
    if (repository && !repository->commits.isEmpty()) {
        m_titleField->setText(repository->commits.first().subject);
        m_bodyEditor->load(repository->commits.first().body);
    }
    // With no commit, or an empty subject, the title does not change and textChanged is not
    // emitted, so the button's first state has to be set here.
    showCreateEnabled();
    m_titleField->setFocus();
}

QString CreatePullRequestSheet::defaultBaseBranch(const QStringList& localBranches) {
    // With "develop" and "main" the answer is "main"; with "develop" and "master" it is "master";
    // with "develop" and "feature" it is "develop", the first in the given order. The empty test
    // comes first because first() needs a non-empty list.
    if (localBranches.isEmpty() || localBranches.contains(QStringLiteral("main"))) return QStringLiteral("main");
    if (localBranches.contains(QStringLiteral("master"))) return QStringLiteral("master");
    return localBranches.first();
}

void CreatePullRequestSheet::generateWithAI() {
    // The button stays disabled until the answer arrives, so this sheet has at most one request
    // under way.
    m_aiButton->setEnabled(false);
    m_aiSpinner->show();
    // The branch is read again at the click, not taken from the label, so it follows the store if
    // the active repository has changed since the sheet opened.
    const auto repository = m_store.activeRepository();
    const QString head = repository ? repository->currentBranch : QStringLiteral("HEAD");
    // The sheet may be closed before the description arrives.
    whenFinished(this, m_store.generatePRDescriptionWithAI(m_basePicker->currentText(), head),
                 [this](const std::optional<GeneratedPRDescription>& description) {
                     // An empty result leaves title and body as they are, while a real one
                     // overwrites both, including text typed during the wait. Button and spinner
                     // are reset in either case.
                     if (description) {
                         m_titleField->setText(description->title);
                         m_bodyEditor->load(description->body);
                     }
                     m_aiButton->setEnabled(true);
                     m_aiSpinner->hide();
                 });
}

void CreatePullRequestSheet::create() {
    // The same test as in showCreateEnabled: a title of spaces counts as empty. The text itself
    // goes to the store untrimmed.
    if (m_titleField->text().trimmed().isEmpty()) return;
    m_store.createPullRequest(m_titleField->text(), m_bodyEditor->textToSave(), m_basePicker->currentText(),
                              m_draft->isChecked());
    accept();
}

void CreatePullRequestSheet::showCreateEnabled() { m_createButton->setEnabled(!m_titleField->text().trimmed().isEmpty()); }
