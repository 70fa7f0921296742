/*
 * Builds the resolver's top bar and keeps it in step with the session. Buttons, menu entries and
 * shortcuts call the session; its changed signal then runs showState, which reads the session
 * again and sets texts, colours, visibility and check marks. The two toggles are set there with
 * their signals blocked, so that the round trip ends in showState. A palette change runs it too,
 * because the status colour is computed for the ground it stands on. The fill and the merge badge
 * are painted by the header itself, in the margin the layout leaves free at the left.
 */
#include "UI/ConflictResolution/ConflictResolverHeader.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/ConflictResolution/ConflictPainting.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/ShortcutText.h"

#include <QEvent>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

using Choice = ConflictResolutionChoice;
using Mode = ConflictResolverSession::Mode;

namespace {

// Used by the layout's left margin and by paintEvent. Both also assume the badge starts 16 points
// from the left edge, so a change of that inset has to be made in both places.
constexpr int badgeSize = 34;

// The one source of the colour shared by the "Theirs" dot, the AI button's tint and the end of the
// badge's gradient.
QColor purple() { return StandardColors::color(StandardColors::Name::purple); }

// A legend entry: a dot of `color` and its label.
QWidget* legendDot(const QColor& color, const QString& label, QWidget* parent) {
    // Dot and label sit in one widget, so an entry can be shown or hidden as a whole, as showState
    // does with "Base".
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto* dot = new QLabel(entry);
    dot->setPixmap(ConflictPainting::dotPixmap(color, 6, entry->devicePixelRatioF()));
    row->addWidget(dot);
    row->addWidget(SheetStyle::secondaryLabel(label, 11, entry));
    return entry;
}

}  // namespace

ConflictResolverHeader::ConflictResolverHeader(ConflictResolverSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("conflictResolverHeader"));
    auto* row = new QHBoxLayout(this);
    // The badge is painted and not a widget, so the layout has to keep its place free: 16 before
    // it, 34 for it and 12 after it put the titles at 62.
    row->setContentsMargins(16 + badgeSize + 12, 10, 16, 10);
    row->setSpacing(12);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("KelvoMerge 3-Way"), this);
    title->setFont(DesignFonts::system(14, QFont::DemiBold));
    auto* path = new ElidedLabel(Qt::ElideMiddle, this);
    path->setObjectName(QStringLiteral("conflictFilePathLabel"));
    // Read once here and not again in showState, so the label keeps the path the session had when
    // the header was built.
    path->setFullText(session.filePath());
    path->setFont(DesignFonts::monospaced(12));
    SheetStyle::showAsSecondaryText(*path);
    titleRow->addWidget(title);
    // The stretch gives the path the rest of the title row; a path too long for it loses its
    // middle, which leaves the file name at its end readable.
    titleRow->addWidget(path, 1);
    titles->addLayout(titleRow);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(10);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("conflictStatusLabel"));
    m_status->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_status);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(6);
    legend->setContentsMargins(4, 0, 0, 0);
    legend->addWidget(legendDot(KelvoTheme::cobalt(), QStringLiteral("Ours"), this));
    legend->addWidget(legendDot(KelvoTheme::aquamarine(), QStringLiteral("Merged"), this));
    legend->addWidget(legendDot(purple(), QStringLiteral("Theirs"), this));
    // Kept in a member, unlike the other three entries, because its visibility follows the
    // session's base setting.
    m_baseLegend = legendDot(StandardColors::color(StandardColors::Name::orange), QStringLiteral("Base"), this);
    legend->addWidget(m_baseLegend);
    statusRow->addLayout(legend);
    statusRow->addStretch();
    titles->addLayout(statusRow);
    row->addLayout(titles, 1);

    // Everything that makes sense only with conflicts at hand lives in this one container, so that
    // showState can hide it with a single call and the shortcuts go quiet along with it.
    m_controls = new QWidget(this);
    auto* controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    auto* previous = new CompactButton({}, CompactButton::Look::bordered, CompactButton::Size::small, m_controls);
    previous->setObjectName(QStringLiteral("previousConflictButton"));
    previous->setSymbol(QStringLiteral("chevron.up"));
    previous->setToolTip(QStringLiteral("Previous Conflict (%1)").arg(ShortcutText::native(QKeySequence(Qt::ALT | Qt::Key_Up))));
    m_counter = new QLabel(m_controls);
    m_counter->setObjectName(QStringLiteral("conflictCounterLabel"));
    m_counter->setFont(DesignFonts::monospaced(11, QFont::Medium));
    // A minimum width keeps the arrow buttons from moving as short counters change their length.
    m_counter->setMinimumWidth(42);
    m_counter->setAlignment(Qt::AlignCenter);
    SheetStyle::showAsSecondaryText(*m_counter);
    auto* next = new CompactButton({}, CompactButton::Look::bordered, CompactButton::Size::small, m_controls);
    next->setObjectName(QStringLiteral("nextConflictButton"));
    next->setSymbol(QStringLiteral("chevron.down"));
    next->setToolTip(QStringLiteral("Next Conflict (%1)").arg(ShortcutText::native(QKeySequence(Qt::ALT | Qt::Key_Down))));
    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(2);
    navigation->addWidget(previous);
    navigation->addWidget(m_counter);
    navigation->addWidget(next);
    controls->addLayout(navigation);
    connect(previous, &QPushButton::clicked, this, [this] { m_session.jumpToConflict(-1); });
    connect(next, &QPushButton::clicked, this, [this] { m_session.jumpToConflict(1); });
    // The shortcuts act only while the navigation is shown.
    for (const auto& [key, delta] : {std::pair{Qt::Key_Up, -1}, std::pair{Qt::Key_Down, 1}}) {
        // The window context lets the keys work wherever the focus is in the window. The parent
        // matters as much: Qt does not activate a shortcut whose parent widget is hidden, so it
        // has to be m_controls and not the header.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), m_controls);
        shortcut->setContext(Qt::WindowShortcut);
        // The init capture copies `delta`, a structured binding, which C++17 does not allow to be
        // captured by its plain name; the copy also outlives the loop.
        connect(shortcut, &QShortcut::activated, this, [this, delta = delta] { m_session.jumpToConflict(delta); });
    }

    m_bulkMenuButton = new CompactButton(QStringLiteral("Resolve All"), CompactButton::Look::bordered,
                                         CompactButton::Size::small, m_controls);
    m_bulkMenuButton->setObjectName(QStringLiteral("resolveAllMenuButton"));
    auto* bulkMenu = new QMenu(m_bulkMenuButton);
    bulkMenu->setObjectName(QStringLiteral("resolveAllMenu"));
    // The menu is filled each time it opens, so that its entries match the blocks of that moment.
    // Clearing it first keeps the entries of the last opening from piling up.
    connect(bulkMenu, &QMenu::aboutToShow, this, [this, bulkMenu] {
        bulkMenu->clear();
        // This helper may capture by reference because it is used only while the handler runs. The
        // inner lambda runs later, when an entry is picked, and so takes its own copy of the
        // choice.
        const auto add = [&](const QString& text, Choice choice) {
            bulkMenu->addAction(text, this, [this, choice] { m_session.applyChoiceToAll(choice); });
        };
        add(QStringLiteral("Accept All Ours (Current)"), Choice::ours);
        add(QStringLiteral("Accept All Theirs (Incoming)"), Choice::theirs);
        bulkMenu->addSeparator();
        add(QStringLiteral("Accept All Both (Ours \u2192 Theirs)"), Choice::both);
        add(QStringLiteral("Accept All Both (Theirs \u2192 Ours)"), Choice::bothReverse);
        const auto blocks = m_session.conflictBlocks();
        // Reverting to base is offered as soon as one block carries a base text; without such a
        // block the entry and its separator are left out.
        if (std::any_of(blocks.begin(), blocks.end(), [](const ConflictBlock& block) { return block.baseContent.has_value(); })) {
            bulkMenu->addSeparator();
            add(QStringLiteral("Revert All to Base (:1 Ancestor)"), Choice::base);
        }
    });
    m_bulkMenuButton->setMenu(bulkMenu);
    controls->addWidget(m_bulkMenuButton);

    m_aiButton = new CompactButton(QStringLiteral("AI Resolve All"), CompactButton::Look::prominent,
                                   CompactButton::Size::small, m_controls);
    m_aiButton->setObjectName(QStringLiteral("aiResolveAllButton"));
    m_aiButton->setTint(purple());
    m_aiButton->setSymbol(QStringLiteral("sparkles"));
    m_aiButton->setToolTip(QStringLiteral("Use AI (configured LLM or smart 3-way analyzer) to auto-resolve all unresolved conflicts"));
    connect(m_aiButton, &QPushButton::clicked, this, [this] { m_session.resolveAllWithAI(); });
    controls->addWidget(m_aiButton);

    m_baseToggle = new CompactButton(QStringLiteral("Base"), CompactButton::Look::bordered, CompactButton::Size::small, m_controls);
    m_baseToggle->setObjectName(QStringLiteral("baseToggle"));
    m_baseToggle->setCheckable(true);
    m_baseToggle->setToolTip(QStringLiteral("Show Common Ancestor (:1 Base) inside conflict blocks"));
    // toggled is also emitted when code changes the check state, which is why showState blocks the
    // signals of this toggle and the next one before setting them.
    connect(m_baseToggle, &QPushButton::toggled, this, [this](bool on) { m_session.setShowBaseStages(on); });
    m_foldToggle = new CompactButton(QStringLiteral("Fold Context"), CompactButton::Look::bordered, CompactButton::Size::small, m_controls);
    m_foldToggle->setObjectName(QStringLiteral("foldContextToggle"));
    m_foldToggle->setCheckable(true);
    m_foldToggle->setToolTip(QStringLiteral("Collapse long unchanged regions between conflicts"));
    connect(m_foldToggle, &QPushButton::toggled, this, [this](bool on) { m_session.setCollapseUnchanged(on); });
    controls->addWidget(m_baseToggle);
    controls->addWidget(m_foldToggle);
    row->addWidget(m_controls);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(0);
    // A button group is exclusive by default: checking one mode unchecks the others, and a click
    // on the checked one leaves it checked.
    auto* group = new QButtonGroup(this);
    for (const Mode mode : ConflictResolverSession::allModes) {
        auto* button = new CompactButton(ConflictResolverSession::title(mode), CompactButton::Look::bordered,
                                         CompactButton::Size::small, this);
        button->setObjectName(QStringLiteral("modeButton"));
        button->setCheckable(true);
        group->addButton(button);
        modes->addWidget(button);
        // Appended in the order of allModes; showState relies on this when it pairs button and
        // mode by index.
        m_modeButtons.append(button);
        // clicked, unlike toggled, is not emitted by setChecked, so showState can check the mode
        // buttons without blocking their signals.
        connect(button, &QPushButton::clicked, this, [this, mode] { m_session.setMode(mode); });
    }
    row->addLayout(modes);

    connect(&m_session, &ConflictResolverSession::changed, this, &ConflictResolverHeader::showState);
    // Sets the first state, after every widget it touches exists.
    showState();
}

// The count is tested first because a file without conflicts would otherwise pass as complete, 0
// being equal to 0.
bool ConflictResolverHeader::isComplete() const {
    return m_session.conflictCount() > 0 && m_session.resolvedCount() == m_session.conflictCount();
}

void ConflictResolverHeader::showState() {
    const int count = m_session.conflictCount();
    const bool complete = isComplete();
    // The status reads on the header's fill, in the colours of the appearance in force (showState runs
    // again when it changes).
    QPalette statusColors = m_status->palette();
    // Three cases: conflicts show the progress, such as "2 / 5 resolved"; no conflicts after the
    // segments are set up shows the hint to inspect the stages; before that the label is hidden,
    // so that the hint does not appear for a file whose conflicts are not known yet.
    if (count > 0) {
        m_status->setFont(DesignFonts::system(11.5, QFont::DemiBold));
        m_status->setText(QStringLiteral("%1 / %2 resolved").arg(m_session.resolvedCount()).arg(count));
        statusColors.setColor(QPalette::WindowText,
                              TextContrast::readable(complete ? KelvoTheme::aquamarine() : KelvoTheme::coralSignal(),
                                                     paintedGround(*m_status)));
        m_status->setPalette(statusColors);
        m_status->show();
    } else if (m_session.hasInitializedSegments()) {
        m_status->setFont(DesignFonts::system(11.5));
        m_status->setText(QStringLiteral("No conflict markers detected \u2014 inspect 3-way stages and mark resolved."));
        statusColors.setColor(QPalette::WindowText,
                              TextContrast::readable(palette().color(QPalette::Active, QPalette::PlaceholderText),
                                                     paintedGround(*m_status)));
        m_status->setPalette(statusColors);
        m_status->show();
    } else {
        m_status->hide();
    }
    m_baseLegend->setVisible(m_session.showBaseStages());
    // Hiding the container also silences Alt+Up and Alt+Down, which leaves those keys to the
    // editor in the full editor mode.
    m_controls->setVisible(count > 0 && m_session.mode() != Mode::fullEditor);
    // The focused index counts from zero, so index 2 of 5 shows "3 / 5". The cap at the count
    // keeps the number within range when there are fewer blocks than the index implies; with no
    // conflicts it shows "0 / 0".
    m_counter->setText(QStringLiteral("%1 / %2").arg(std::min(m_session.focusedConflictIndex() + 1, count)).arg(count));
    // Disabled while a run is under way, so that the button cannot start a second one; the text
    // tells why.
    m_aiButton->setEnabled(!m_session.isResolvingAllWithAI());
    m_aiButton->setText(m_session.isResolvingAllWithAI() ? QStringLiteral("Resolving\u2026") : QStringLiteral("AI Resolve All"));
    // Without the blockers, setChecked would emit toggled and call back into the session from
    // inside its own change notification. They hold until the end of this method.
    const QSignalBlocker quietBase(m_baseToggle);
    const QSignalBlocker quietFold(m_foldToggle);
    m_baseToggle->setChecked(m_session.showBaseStages());
    m_foldToggle->setChecked(m_session.collapseUnchanged());
    for (int index = 0; index < m_modeButtons.size(); ++index)
        m_modeButtons[index]->setChecked(ConflictResolverSession::allModes[index] == m_session.mode());
    // The badge's symbol depends on isComplete but is painted by the header, so no child widget
    // would bring about its repaint.
    update();
}

// Translucent: what lies behind the header shows through by 30 %.
QColor ConflictResolverHeader::headerFill() const {
    return KelvoTheme::withOpacity(palette().color(QPalette::AlternateBase), 0.7);
}

void ConflictResolverHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The status colour was computed for the old palette and has to be worked out again. showState
    // sets the label's palette and not the header's, so this does not run in a circle.
    if (event->type() == QEvent::PaletteChange) showState();
}

void ConflictResolverHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), headerFill());
    // Centred on the height: in a header 60 tall the badge starts at (60 - 34) / 2 = 13. Dividing
    // by 2.0 keeps the half point of an odd difference.
    const QRectF badge(16, (height() - badgeSize) / 2.0, badgeSize, badgeSize);
    QLinearGradient gradient(badge.topLeft(), badge.bottomRight());
    gradient.setColorAt(0, KelvoTheme::withOpacity(KelvoTheme::cobalt(), 0.22));
    gradient.setColorAt(1, KelvoTheme::withOpacity(purple(), 0.22));
    QPainterPath shape;
    shape.addRoundedRect(badge, 9, 9);
    painter.fillPath(shape, gradient);
    // The symbol takes the same two colours as the progress text, so it changes once the last
    // block is resolved.
    const QPixmap symbol = symbolPixmap(u"arrow.triangle.merge", QSizeF(17, 17),
                                        isComplete() ? KelvoTheme::aquamarine() : KelvoTheme::coralSignal(),
                                        devicePixelRatioF());
    // Half of 17 is 8.5, which centres the symbol on the badge. The source rectangle covers the
    // pixmap in its own pixels, so it is scaled into the 17 points at any device ratio.
    painter.drawPixmap(QRectF(badge.center().x() - 8.5, badge.center().y() - 8.5, 17, 17), symbol, QRectF(symbol.rect()));
}
