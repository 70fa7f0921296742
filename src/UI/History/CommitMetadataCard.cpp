/*
 * Lays out the head of the commit detail once and refills it for each commit. setCommit() stores a
 * copy, updates the pills and texts, and then lets the ladder fit the card to its width. The
 * ladder's steps set flags that showParents() and holdNames() read, so a new commit is shown in
 * whatever shortened form is in force until the refit. Colours are kept apart in refreshColors(),
 * which runs once at construction and again on every palette change.
 */
#include "UI/History/CommitMetadataCard.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/GiveWayLadder.h"
#include "UI/DesignSystem/RefPillView.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/History/SignatureBadge.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Support/ClipboardCopy.h"
#include "UI/Support/PlainToolTip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// A subject or body of any length is laid out on these lines at most; the last one shown ends with "…"
// when more is left out.
constexpr int subjectLineLimit = 2;
constexpr int bodyLineLimit = 3;

// Changes one role in a copy of the label's palette, so its other colours stay as they are.
void setTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// A symbol and a text side by side.
QWidget* symbolLabel(QLabel*& symbol, QLabel* text, QWidget* parent) {
    auto* group = new QWidget(parent);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The symbol label goes back to the caller through the reference, still without a picture;
    // refreshColors() draws it. Both labels belong to the group, so hiding the group hides them
    // together.
    symbol = new QLabel(group);
    text->setParent(group);
    row->addWidget(symbol);
    row->addWidget(text);
    return group;
}

}  // namespace

CommitMetadataCard::CommitMetadataCard(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("commitMetadataCard");
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(16, 12, 16, 12);
    card->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->setSpacing(5);
    m_pills = new QWidget(this);
    m_pillsRow = new QHBoxLayout(m_pills);
    m_pillsRow->setContentsMargins(0, 0, 0, 0);
    m_pillsRow->setSpacing(5);
    left->addWidget(m_pills);
    m_subject = new LineLimitedLabel(subjectLineLimit, DesignFonts::system(14.5, QFont::DemiBold), "commitSubject", this);
    m_subject->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(m_subject);
    m_body = new LineLimitedLabel(bodyLineLimit, DesignFonts::system(12), "commitBody", this);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(m_body);
    top->addLayout(left, 1);
    top->addSpacing(12);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    m_signature = new SignatureBadge(this);
    actions->addWidget(m_signature, 0, Qt::AlignVCenter);
    m_explain = new DesignButton(QStringLiteral("Explain"), DesignButton::Kind::bordered, this);
    m_explain->setObjectName("explainCommitButton");
    m_explain->setSymbol(QStringLiteral("sparkles"));
    m_explain->setTextFont(DesignFonts::system(11, QFont::DemiBold));
    m_explain->setToolTip(QStringLiteral("Explain this commit with AI (summary, affected areas, and risks)"));
    actions->addWidget(m_explain, 0, Qt::AlignVCenter);
    m_copySHA = new DesignButton(QString(), DesignButton::Kind::bordered, this);
    m_copySHA->setObjectName("copyCommitSHAButton");
    m_copySHA->setSymbol(QStringLiteral("doc.on.doc"));
    m_copySHA->setTextFont(DesignFonts::monospaced(11.5, QFont::DemiBold));
    m_copySHA->setToolTip(QStringLiteral("Copy full commit SHA"));
    actions->addWidget(m_copySHA, 0, Qt::AlignVCenter);
    top->addLayout(actions);
    top->setAlignment(actions, Qt::AlignTop);
    card->addLayout(top);

    auto* meta = new QHBoxLayout;
    meta->setSpacing(14);
    m_author = new ElidedLabel(Qt::ElideRight, this);
    m_author->setObjectName("commitAuthor");
    m_author->setFont(DesignFonts::system(11.5));
    m_author->setAsksForWholeText(true);
    meta->addWidget(symbolLabel(m_authorSymbol, m_author, this));
    m_date = plainTextLabel(QString(), DesignFonts::system(11.5), "commitDate", this);
    meta->addWidget(symbolLabel(m_dateSymbol, m_date, this));
    m_parents = plainTextLabel(QString(), DesignFonts::monospaced(11), "commitParents", this);
    m_parentsGroup = symbolLabel(m_parentsSymbol, m_parents, this);
    meta->addWidget(m_parentsGroup);
    meta->addStretch(1);
    card->addLayout(meta);

    // Both buttons read m_commit when clicked, not when connected, so they act on the commit shown
    // at that moment.
    connect(m_explain, &QPushButton::clicked, this, [this] { m_store.explainCommit(m_commit.sha); });
    connect(m_copySHA, &QPushButton::clicked, this, [this] { copyCommitSHA(m_store, m_commit.sha); });
    refreshColors();
    // The steps are listed in the order in which the card gives way. Each is told whether it is
    // taken, and must restore the full form when it is not, so that a card made wider gets its
    // texts back. The two steps for the parents set separate flags, because the label and the
    // further parents are dropped independently.
    m_ladder = new GiveWayLadder(*this, {[this](bool taken) {
                                             m_parentsUnlabelled = taken;
                                             showParents();
                                         },
                                         [this](bool taken) { m_explain->setText(taken ? QString() : QStringLiteral("Explain")); },
                                         [this](bool taken) {
                                             m_firstParentOnly = taken;
                                             showParents();
                                         },
                                         [this](bool taken) {
                                             m_namesMayShorten = taken;
                                             holdNames();
                                         }});
}

void CommitMetadataCard::holdNames() {
    // A minimum width of 0 hands the widget back its own (shortest) minimum.
    m_pills->setMinimumWidth(m_namesMayShorten ? 0 : m_pills->sizeHint().width());
    // The minimum is a number taken from the present text, not a lasting rule, so this method has
    // to run again whenever the author or the pills change.
    m_author->setMinimumWidth(m_namesMayShorten ? 0 : m_author->sizeHint().width());
}

void CommitMetadataCard::showParents() {
    m_parents->setText(parentsText(m_commit.parentSHAs, !m_parentsUnlabelled, m_firstParentOnly));
    // The tool tip gives the full labelled list only while the line may leave parents out;
    // otherwise it is cleared.
    m_parents->setToolTip(m_firstParentOnly ? plainToolTip(parentsText(m_commit.parentSHAs)) : QString());
}

QString CommitMetadataCard::parentsText(const QStringList& parentSHAs, bool labelled, bool firstOnly) {
    if (parentSHAs.isEmpty()) return {};
    QStringList shortForms;
    for (const QString& sha : parentSHAs) shortForms << shortCommitID(sha);
    // With short forms A, B and C the line reads "Parents: A, …" instead of "Parents: A, B, C". A
    // single parent stays as it is, since nothing would be left out.
    if (firstOnly && shortForms.size() > 1) shortForms = {shortForms.first(), QStringLiteral("\u2026")};
    return (labelled ? QStringLiteral("Parents: ") : QString()) + shortForms.join(QStringLiteral(", "));
}

void CommitMetadataCard::setCommit(const Commit& commit) {
    // Compared before m_commit is overwritten; afterwards the two would always be equal and the
    // pills would never change.
    const bool sameBadges = commit.refBadges == m_commit.refBadges;
    m_commit = commit;
    // Pills are rebuilt only when the badges differ. The row is empty only before the first fill,
    // as it later holds at least the stretch; the second test makes that first fill happen even if
    // the badges already compare equal.
    if (!sameBadges || m_pillsRow->isEmpty()) {
        while (QLayoutItem* item = m_pillsRow->takeAt(0)) {
            // takeAt() hands over the layout item but not its widget, so the two are deleted
            // separately. The stretch has no widget, and deleting a null pointer does nothing.
            delete item->widget();
            delete item;
        }
        for (const CommitRefBadge& badge : commit.refBadges) m_pillsRow->addWidget(new RefPillView(badge, m_pills));
        m_pillsRow->addStretch(1);
    }
    m_pills->setVisible(!commit.refBadges.isEmpty());
    m_subject->setFullText(commit.subject);
    m_body->setFullText(commit.body);
    m_body->setVisible(!commit.body.isEmpty());
    m_signature->setVisible(commit.signatureStatus != CommitSignatureStatus::none);
    m_signature->setCommit(commit);
    m_copySHA->setText(shortCommitID(commit.sha));
    // Both values go into one arg() call, which replaces the markers in a single pass: an author
    // name that itself contains "%2" is left as written.
    m_author->setFullText(QStringLiteral("%1 <%2>").arg(commit.authorName, commit.authorEmail));
    const QDateTime local = commit.date.toLocalTime();
    // The order of month, day and year is fixed, while the month's name and the form of the time
    // follow the user's locale. The time is in the local time zone, not the one of the commit.
    m_date->setText(QLocale().toString(local, QStringLiteral("MMM d, yyyy, ") + QLocale().timeFormat(QLocale::ShortFormat)));
    showParents();
    m_parentsGroup->setVisible(!commit.parentSHAs.isEmpty());
    // The widths held here come from the size hints of the new pills and author, so this follows
    // all the text changes. The refit comes last, when the card's contents and minimum widths are
    // settled.
    holdNames();
    m_ladder->refit();
}

void CommitMetadataCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Recolouring sets the palettes of child labels, not of the card, so it does not bring the
    // card back here.
    if (event->type() == QEvent::PaletteChange) refreshColors();
}

// Needs every label and button to exist, so the constructor calls it only after building the
// layout.
void CommitMetadataCard::refreshColors() {
    const QColor secondary = ForegroundStyle::secondary(palette());
    const QColor tertiary = ForegroundStyle::tertiary(palette());
    const qreal ratio = devicePixelRatioF();
    setTextColor(*m_body, secondary);
    setTextColor(*m_author, secondary);
    setTextColor(*m_date, secondary);
    setTextColor(*m_parents, tertiary);
    // A pixmap holds fixed pixels and does not follow the palette, so each symbol is drawn anew in
    // the current colour, at the pixel ratio of the screen to stay sharp.
    m_authorSymbol->setPixmap(symbolPixmap(QStringLiteral("person.crop.circle"), {11.5, 11.5}, secondary, ratio));
    m_dateSymbol->setPixmap(symbolPixmap(QStringLiteral("calendar"), {11.5, 11.5}, secondary, ratio));
    m_parentsSymbol->setPixmap(symbolPixmap(QStringLiteral("arrow.turn.down.right"), {11, 11}, tertiary, ratio));
    m_explain->setTint(StandardColors::color(StandardColors::Name::purple, palette()));
}
