/*
 * Offers patch export and patch application as two cards, and leaves the git work to the store.
 * Export buttons call the store directly; the commit button first resolves its commit through
 * commitSHA and is refreshed when the repositories change. Applying takes two steps: usePatchFile
 * records the path and starts a check whose text fills the preview, then applySelectedPatch hands
 * the same path to the store. Results come back through whenFinished, and a successful apply is
 * announced with the applied signal.
 */
#include "UI/Tools/PatchesPane.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/WhenFinished.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the panel and, through `column`, the layout the caller fills. The layout is already
// installed on the panel, so callers only add to it.
RoundedPanel* card(QWidget* parent, int spacing, QVBoxLayout** column) {
    auto* panel = new RoundedPanel(
        8, [](const QPalette& palette) { return SheetStyle::withOpacity(palette.color(QPalette::Button), 0.5); },
        [](const QPalette&) { return QColor(Qt::transparent); }, parent);
    *column = new QVBoxLayout(panel);
    (*column)->setContentsMargins(14, 14, 14, 14);
    (*column)->setSpacing(spacing);
    return panel;
}

QPushButton* button(const QString& title, DesignButton::Kind kind, const char* objectName, QWidget* parent) {
    auto* created = new DesignButton(title, kind, parent);
    created->setObjectName(objectName);
    // Push buttons inside a dialog are auto-default unless told otherwise, and Enter could then
    // press one, starting an export or an apply nobody clicked for.
    created->setAutoDefault(false);
    return created;
}

}  // namespace

PatchesPane::PatchesPane(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("patchesPane");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(buildCreateCard());
    column->addWidget(buildApplyCard());
    column->addStretch();
    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &PatchesPane::showCommitButton);
    // Has to come after buildCreateCard, which creates m_commitButton. It gives the button its
    // first title, or hides it, without waiting for a change in the store.
    showCommitButton();
}

QWidget* PatchesPane::buildCreateCard() {
    QVBoxLayout* column = nullptr;
    RoundedPanel* panel = card(this, 8, &column);
    column->addWidget(plainTextLabel(QStringLiteral("Create Patch File"), DesignFonts::system(13, QFont::DemiBold),
                                     "createPatchHeading", panel));
    QLabel* text = plainTextLabel(QStringLiteral("Export commits or local changes as portable .patch files for "
                                                 "email, code review, or offline transfer."),
                                  DesignFonts::system(11.5), "createPatchText", panel);
    text->setWordWrap(true);
    SheetStyle::showAsSecondaryText(*text);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QPushButton* working = button(QStringLiteral("Unstaged Working Copy\u2026"), DesignButton::Kind::bordered,
                                  "workingCopyPatchButton", panel);
    QPushButton* staged = button(QStringLiteral("Staged Changes Only\u2026"), DesignButton::Kind::bordered,
                                 "stagedPatchButton", panel);
    m_commitButton = button(QString(), DesignButton::Kind::prominent, "commitPatchButton", panel);
    // The argument picks the source: false exports the unstaged changes, true the staged ones.
    connect(working, &QPushButton::clicked, this, [this] { m_store.exportWorkingCopyPatch(false); });
    connect(staged, &QPushButton::clicked, this, [this] { m_store.exportWorkingCopyPatch(true); });
    connect(m_commitButton, &QPushButton::clicked, this, [this] {
        // The commit is looked up at the click, not stored when the title was set, and nothing is
        // exported if there is none by then.
        if (const auto sha = commitSHA()) m_store.exportCommitPatch(*sha);
    });
    row->addWidget(working);
    row->addWidget(staged);
    row->addWidget(m_commitButton);
    row->addStretch();
    column->addLayout(row);
    return panel;
}

QWidget* PatchesPane::buildApplyCard() {
    QVBoxLayout* column = nullptr;
    RoundedPanel* panel = card(this, 10, &column);
    column->addWidget(plainTextLabel(QStringLiteral("Apply Patch File"), DesignFonts::system(13, QFont::DemiBold),
                                     "applyPatchHeading", panel));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QPushButton* choose = button(QStringLiteral("Choose .patch / .diff File\u2026"), DesignButton::Kind::bordered,
                                 "choosePatchButton", panel);
    connect(choose, &QPushButton::clicked, this, &PatchesPane::choosePatchFile);
    row->addWidget(choose);
    m_fileName = new ElidedLabel(Qt::ElideRight, panel);
    m_fileName->setObjectName("patchFileName");
    m_fileName->setFont(DesignFonts::monospaced(12));
    SheetStyle::showAsSecondaryText(*m_fileName);
    row->addWidget(m_fileName, 1);
    column->addLayout(row);

    m_preview = new QPlainTextEdit(panel);
    m_preview->setObjectName("patchPreview");
    m_preview->setReadOnly(true);
    m_preview->setFont(DesignFonts::monospaced(11));
    m_preview->setFixedHeight(110);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Stays hidden until a check returns some text, so the card shows no empty box before a file
    // is chosen.
    m_preview->hide();
    column->addWidget(m_preview);

    m_applyAsCommit = new QCheckBox(
        QStringLiteral("Apply as mailbox commit (git am) instead of working copy (git apply)"), panel);
    m_applyAsCommit->setObjectName("applyAsCommitToggle");
    m_applyAsCommit->setFont(DesignFonts::system(12));
    column->addWidget(m_applyAsCommit);
    m_applyButton = button(QStringLiteral("Apply Patch"), DesignButton::Kind::prominent, "applyPatchButton", panel);
    // Nothing is selected yet. usePatchFile enables the button once there is a path to apply.
    m_applyButton->setEnabled(false);
    connect(m_applyButton, &QPushButton::clicked, this, &PatchesPane::applySelectedPatch);
    column->addWidget(m_applyButton, 0, Qt::AlignLeft);
    return panel;
}

// The store's initial commit wins even when the active repository has commits of its own. Without
// it the first entry of the commit list is taken; with no active repository or an empty list the
// result is nullopt, which hides the button.
std::optional<QString> PatchesPane::commitSHA() const {
    if (const auto& initial = m_store.patchArchiveInitialCommitSHA()) return initial;
    const auto repository = m_store.activeRepository();
    if (repository && !repository->commits.isEmpty()) return repository->commits.first().sha;
    return std::nullopt;
}

void PatchesPane::showCommitButton() {
    const auto sha = commitSHA();
    m_commitButton->setVisible(sha.has_value());
    // Only the title is shortened: a hash starting 3f2a9c1d7e reads "Commit 3f2a9c1…", while the
    // export gets the full hash from commitSHA.
    if (sha) m_commitButton->setText(QStringLiteral("Commit ") + sha->left(7) + QStringLiteral("\u2026"));
}

void PatchesPane::choosePatchFile() {
    const QString path = QFileDialog::getOpenFileName(window(), QString());
    // The dialog returns an empty path when it is cancelled; the earlier selection then stays as
    // it was.
    if (!path.isEmpty()) usePatchFile(path);
}

// Without an active repository there is nothing to check against, so the call leaves the pane
// untouched. Otherwise the path, the file name and the apply button change at once, while the
// preview follows when the check finishes. Applying therefore does not wait for the check.
void PatchesPane::usePatchFile(const QString& path) {
    if (!m_store.activeRepository()) return;
    m_selectedPatchPath = path;
    m_fileName->setFullText(QFileInfo(path).fileName());
    m_applyButton->setEnabled(true);
    whenFinished(this, m_store.checkPatchFile(path), [this](const QString& preview) {
        m_preview->setPlainText(preview);
        // A check that returns no text hides the box again, so the text of an earlier file does
        // not stay on screen.
        m_preview->setVisible(!preview.isEmpty());
    });
}

// Does nothing before a file is selected. The checkbox is read at the moment of the call, so the
// mode can be changed up to the click. On failure no signal is sent: the sheet stays open with the
// file still selected for another try.
void PatchesPane::applySelectedPatch() {
    if (!m_selectedPatchPath) return;
    whenFinished(this, m_store.applyPatchFile(*m_selectedPatchPath, m_applyAsCommit->isChecked()), [this](bool done) {
        if (done) emit applied();
    });
}
