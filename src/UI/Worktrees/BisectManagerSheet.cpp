/*
 * Builds both halves of the bisect dialog once, the start form and the session view, and
 * afterwards only shows, hides and refills them from the store's bisect state. Button clicks call
 * store operations and write no result into the widgets; the store's change signals lead to
 * showState, which decides what is visible, what it says and what can be clicked.
 * updateStartButton is the narrower refresh, run on edits to either input and when the store's Git
 * operation flag changes. Both builders have to run before the first showState, because it
 * dereferences the widgets they create.
 */
#include "UI/Worktrees/BisectManagerSheet.h"

#include "Core/GitEngine/TextLines.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/PlainToolTip.h"
#include "UI/Worktrees/ToolSheetTitle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Git's answer to a step (a run prints its test's output too) is laid out on these lines at most, the last
// ending with "…" when more is left out.
constexpr int messageLineLimit = 8;

// Takes the palette as an argument so it can be handed over by address as a colour function, as
// the title, the symbol and the SHA label do.
QColor orange(const QPalette& palette) { return StandardColors::color(StandardColors::Name::orange, palette); }

// The fixed width makes both form rows start their input at the same x, whatever the length of the
// caption.
QLabel* formLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainTextLabel(text, DesignFonts::system(12, QFont::Medium), "", parent);
    label->setFixedWidth(145);
    return label;
}

}  // namespace

BisectManagerSheet::BisectManagerSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("bisectManagerSheet"));
    setWindowTitle(QStringLiteral("Visual Git Bisect"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, 520);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    addToolSheetTitle(*header, QStringLiteral("scope"), &orange, 0.16, QStringLiteral("Visual Git Bisect"),
                      QStringLiteral("Binary-search commit history to pinpoint the exact commit that introduced a "
                                     "regression."),
                      this);
    column->addLayout(header);
    // Both halves go into the same column, and showState leaves exactly one of them visible.
    m_sessionView = makeSessionView();
    m_startForm = makeStartForm();
    column->addWidget(m_sessionView);
    column->addWidget(m_startForm);

    // A change of state or of the step flag can affect captions, visibility and all the session
    // buttons, so both run the full refresh. The general Git operation flag matters to the Start
    // button alone.
    connect(&m_store, &WorkspaceStore::bisectStateChanged, this, &BisectManagerSheet::showState);
    connect(&m_store, &WorkspaceStore::isRunningBisectStepChanged, this, &BisectManagerSheet::showState);
    connect(&m_store, &WorkspaceStore::isRunningGitOperationChanged, this, &BisectManagerSheet::updateStartButton);
    // The signals report only later changes, so the first fill is done by hand. Without it both
    // halves would be showing, with empty labels.
    showState();
}

// Fills m_badRef, m_goodCommit and m_start. The commits are read from the store once, here, so the
// picker does not follow history loaded while the sheet is open.
QWidget* BisectManagerSheet::makeStartForm() {
    auto* form = new QWidget(this);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* badRow = new QHBoxLayout;
    badRow->addWidget(formLabel(QStringLiteral("Bad commit (broken):"), form));
    // HEAD is real text as well as the placeholder: a placeholder alone leaves text() empty, which
    // would keep Start disabled.
    m_badRef = new QLineEdit(QStringLiteral("HEAD"), form);
    m_badRef->setObjectName(QStringLiteral("badRefField"));
    m_badRef->setPlaceholderText(QStringLiteral("HEAD"));
    m_badRef->setFont(DesignFonts::monospaced(12));
    badRow->addWidget(m_badRef, 1);
    column->addLayout(badRow);

    auto* goodRow = new QHBoxLayout;
    goodRow->addWidget(formLabel(QStringLiteral("Good commit (working):"), form));
    m_goodCommit = new QComboBox(form);
    m_goodCommit->setObjectName(QStringLiteral("goodCommitPicker"));
    m_goodCommit->setAccessibleName(QStringLiteral("Good Commit"));
    // Sizes the picker by a minimum of 20 characters instead of its longest entry, so a long
    // commit subject cannot widen the sheet.
    m_goodCommit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_goodCommit->setMinimumContentsLength(20);
    // The empty item data marks "nothing chosen"; updateStartButton tests for it.
    m_goodCommit->addItem(QStringLiteral("Choose known good commit\u2026"), QString());
    // The newest loaded commit is the usual bad one, so the picker offers the ones before it; the oldest
    // offered is the default, which gives git the widest range to search.
    const auto repository = m_store.activeRepository();
    // Without an active repository the list is empty and the picker holds just its prompt. With
    // 200 loaded commits the first 80 are taken, and since the loop skips index 0, 79 of them are
    // offered.
    const QList<Commit> commits = repository ? repository->commits.mid(0, maxPickerCommits) : QList<Commit>{};
    for (qsizetype index = 1; index < commits.size(); ++index)
        m_goodCommit->addItem(shortCommitID(commits[index].sha) + QStringLiteral(" \u2014 ") + commits[index].subject,
                              commits[index].sha);
    // The prompt sits at row 0, so commit n is at row n: with five commits there are five rows,
    // and row 4 is commits[4]. With one commit or none the prompt stays selected and Start stays
    // disabled.
    if (commits.size() > 1) m_goodCommit->setCurrentIndex(m_goodCommit->count() - 1);
    goodRow->addWidget(m_goodCommit, 1);
    column->addLayout(goodRow);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), form);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Without this, Cancel would become the default button on taking focus, and Return would close
    // the sheet instead of starting.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_start = new DesignButton(QStringLiteral("Start Bisect Session"), DesignButton::Kind::prominent, form);
    m_start->setObjectName(QStringLiteral("startBisectButton"));
    m_start->setSymbol(QStringLiteral("scope"));
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &BisectManagerSheet::start);
    buttons->addWidget(m_start);
    column->addLayout(buttons);

    // Connected last on purpose: filling the picker changes its current index, and
    // updateStartButton dereferences m_start, which does not exist at that point.
    connect(m_badRef, &QLineEdit::textChanged, this, &BisectManagerSheet::updateStartButton);
    connect(m_goodCommit, &QComboBox::currentIndexChanged, this, &BisectManagerSheet::updateStartButton);
    return form;
}

// Creates the session widgets with empty texts; showState supplies the commit, the message and the
// enabled states.
QWidget* BisectManagerSheet::makeSessionView() {
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* commitPanel = new RoundedPanel(
        8, [](const QPalette& palette) { return KelvoTheme::withOpacity(orange(palette), 0.1); },
        [](const QPalette&) { return QColor(Qt::transparent); }, view);
    auto* commitRow = new QHBoxLayout(commitPanel);
    commitRow->setContentsMargins(12, 12, 12, 12);
    commitRow->setSpacing(8);
    m_commitSymbol = new SymbolView(QStringLiteral("scope"), 13, &orange, commitPanel);
    commitRow->addWidget(m_commitSymbol);
    m_commitCaption = plainTextLabel(QString(), DesignFonts::system(12, QFont::DemiBold), "commitCaption", commitPanel);
    SheetStyle::showAsSecondaryText(*m_commitCaption);
    commitRow->addWidget(m_commitCaption);
    m_commitSHA = plainTextLabel(QString(), DesignFonts::monospaced(12, QFont::Bold), "commitSHA", commitPanel);
    keepTextReadable(*m_commitSHA, &orange);
    commitRow->addWidget(m_commitSHA);
    m_commitSubject = plainTextLabel(QString(), DesignFonts::system(12.5, QFont::Medium), "commitSubject", commitPanel);
    // A label normally refuses to be narrower than its text. This lets the layout squeeze the
    // subject instead of widening the sheet.
    m_commitSubject->setMinimumWidth(1);
    commitRow->addWidget(m_commitSubject, 1);
    column->addWidget(commitPanel);

    m_messageBox = new RoundedPanel(
        7, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette, 0.55); }, view);
    auto* messageLayout = new QVBoxLayout(m_messageBox);
    messageLayout->setContentsMargins(10, 10, 10, 10);
    m_message = new LineLimitedLabel(messageLineLimit, DesignFonts::monospaced(11.5), "bisectMessage", m_messageBox);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SheetStyle::showAsSecondaryText(*m_message);
    messageLayout->addWidget(m_message);
    column->addWidget(m_messageBox);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Captures by reference, which is fine because it is called only while this method runs.
    // Auto-default is off so that Return does not mark a commit by way of a focused button. An
    // empty symbol or an absent tint leaves that part of the button unset.
    const auto addButton = [&](const QString& title, const char* objectName, DesignButton::Kind kind,
                               const QString& symbol, std::optional<StandardColors::Name> tint) {
        auto* button = new DesignButton(title, kind, view);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setAutoDefault(false);
        if (!symbol.isEmpty()) button->setSymbol(symbol);
        if (tint) button->setTint(StandardColors::color(*tint, palette()));
        buttons->addWidget(button);
        return button;
    };
    m_markGood = addButton(QStringLiteral("Mark Good"), "markGoodButton", DesignButton::Kind::prominent,
                           QStringLiteral("checkmark.circle.fill"), StandardColors::Name::green);
    m_markBad = addButton(QStringLiteral("Mark Bad"), "markBadButton", DesignButton::Kind::prominent,
                          QStringLiteral("xmark.circle.fill"), StandardColors::Name::red);
    m_skip = addButton(QStringLiteral("Skip"), "skipButton", DesignButton::Kind::bordered,
                       QStringLiteral("forward.fill"), std::nullopt);
    // Pushes Exit to the far end, away from the buttons that judge a commit.
    buttons->addStretch();
    m_exit = addButton(QStringLiteral("Exit Bisect (Reset)"), "exitBisectButton", DesignButton::Kind::bordered,
                       QString(), StandardColors::Name::red);
    column->addLayout(buttons);

    // The argument says whether the commit under test is good.
    connect(m_markGood, &QPushButton::clicked, this, [this] { m_store.markBisect(true); });
    connect(m_markBad, &QPushButton::clicked, this, [this] { m_store.markBisect(false); });
    connect(m_skip, &QPushButton::clicked, this, [this] { m_store.skipBisectCommit(); });
    // The reset is requested first, then the sheet closes in the same click; nothing here waits
    // for a new state.
    connect(m_exit, &QPushButton::clicked, this, [this] {
        m_store.resetBisect();
        accept();
    });
    return view;
}

// Rewrites all state-dependent widgets from the store without relying on what they showed before,
// so it may run at any time and repeatedly. The hidden half is refreshed too.
void BisectManagerSheet::showState() {
    const BisectState& state = m_store.bisectState();
    m_startForm->setVisible(!state.isActive);
    m_sessionView->setVisible(state.isActive);

    // Once git has named the first bad commit, that answer is shown until the session is reset, whatever
    // HEAD points at meanwhile.
    const auto culprit = state.culprit();
    // A known culprit switches symbol, caption, SHA and subject together, so the caption never
    // describes a different commit from the one beside it.
    m_commitSymbol->setSymbolName(culprit ? QStringLiteral("target") : QStringLiteral("scope"));
    m_commitCaption->setText(culprit ? QStringLiteral("First Bad Commit:") : QStringLiteral("Testing Commit:"));
    m_commitSHA->setText(culprit ? shortCommitID(culprit->sha) : state.shortSHA());
    const QString subject = culprit ? culprit->subject : state.currentSubject;
    m_commitSubject->setText(
        RowText::elided(subject, m_commitSubject->fontMetrics(), Qt::ElideRight, 300));
    // Built from the whole subject, so the part elided in the label can still be read.
    m_commitSubject->setToolTip(plainToolTip(subject));
    // With no message the whole box goes, not just its text, so no empty panel is left behind.
    m_messageBox->setVisible(!state.lastMessage.isEmpty());
    m_message->setFullText(state.lastMessage);

    // One step at a time; after the answer there is nothing left to mark.
    const bool idle = !m_store.isRunningBisectStep();
    // While a step runs all four buttons are off. Once idle with a culprit found, Exit is the only
    // one enabled.
    for (DesignButton* button : {m_markGood, m_markBad, m_skip}) button->setEnabled(idle && !culprit);
    m_exit->setEnabled(idle);
    updateStartButton();
}

// Start needs three things: a bad ref that is more than spaces and tabs, a picked commit with a
// SHA, and no Git operation running. A field holding two spaces counts as empty.
void BisectManagerSheet::updateStartButton() {
    m_start->setEnabled(!TextLines::trimmedSpacesAndTabs(m_badRef->text()).isEmpty() &&
                        !m_goodCommit->currentData().toString().isEmpty() && !m_store.isRunningGitOperation());
}

// Repeats the button's conditions by checking its enabled state, so a call that does not come from
// a click obeys them too. The good commit is passed as the SHA stored with the item, not as the
// shortened label.
void BisectManagerSheet::start() {
    if (!m_start->isEnabled()) return;
    // The bad ref goes to the store as typed: the actor resolves it, and git's answer names what it read.
    m_store.startBisect(m_badRef->text(), m_goodCommit->currentData().toString());
}
