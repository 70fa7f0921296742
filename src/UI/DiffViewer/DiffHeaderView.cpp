/*
 * Shows one file's name, line counts and diff settings in a row that gives up width in steps.
 * show() fills the row for a file. User choices leave either as signals (SVG mode, rich mode,
 * selected lines) or straight to the store (whitespace, context, layout, opening the file), and
 * followStore() brings the store's settings back without setting off the same setters. Both show()
 * and the ladder call placeSettingsButtons(), because the staging permission and the available
 * width together decide which buttons are visible.
 */
#include "UI/DiffViewer/DiffHeaderView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/GiveWayLadder.h"
#include "UI/DesignSystem/OverflowMenuButton.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// "+12 -3" in green and red on a faint capsule.
class LineCountCapsule final : public QWidget {
public:
    explicit LineCountCapsule(QWidget* parent) : QWidget(parent) {
        setObjectName("diffLineCounts");
        // A fixed policy makes sizeHint() the exact size, so the capsule hugs its text.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setCounts(int additions, int deletions) {
        m_additions = QStringLiteral("+%1").arg(additions);
        m_deletions = QStringLiteral("-%1").arg(deletions);
        setAccessibleName(m_additions + " " + m_deletions);
        // New counts can change the width as well as the drawing, so the layout is told before the
        // repaint.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // Seven pixels of padding on each side and a gap of 4 between the counts. If “+12”
        // measures 21 and “-3” measures 14, the width is 21 + 4 + 14 + 14 = 53. paintEvent()
        // repeats these numbers and must change with them.
        return {int(std::ceil(metrics.horizontalAdvance(m_additions) + 4 + metrics.horizontalAdvance(m_deletions))) + 14,
                int(std::ceil(metrics.height())) + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.05);
        ShapePainting::fillCapsule(painter, rect(), fill);
        painter.setFont(font());
        const qreal additionsWidth = QFontMetricsF(font()).horizontalAdvance(m_additions);
        // The capsule's fill is passed along so that the signal colour is chosen against the
        // background it is drawn on.
        painter.setPen(ForegroundStyle::signal(StandardColors::color(StandardColors::Name::green, palette()), palette(), fill));
        painter.drawText(QRectF(7, 0, additionsWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_additions);
        painter.setPen(ForegroundStyle::signal(StandardColors::color(StandardColors::Name::red, palette()), palette(), fill));
        // Starts after the padding, the first count and the gap: 7 + 21 + 4 = 32 for the widths
        // above, which leaves 7 at the right.
        painter.drawText(QRectF(7 + additionsWidth + 4, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_deletions);
    }

private:
    QString m_additions;
    QString m_deletions;
};

namespace {

struct ContextEntry {
    const char* title;
    const char* shortTitle;
    int lines;
};
// The order is that of the combo box entries: the ladder looks titles up here by combo index, and
// the first entry is what followStore() falls back to.
constexpr ContextEntry contextEntries[] = {
    {"±3 lines", "±3", 3}, {"±6 lines", "±6", 6}, {"Full file", "Full", DiffHeaderView::fullFileContextLines}};

// The symbol a button shows, kept on it so that it is drawn again in the colours of a new appearance.
constexpr const char* symbolProperty = "kelvoSymbol";

// The button comes without an icon; refreshSymbols() draws it from the stored symbol name, so a
// further symbol button has to join the list there.
QToolButton* symbolButton(const QString& objectName, const QString& symbol, const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setProperty(symbolProperty, symbol);
    button->setIconSize(QSize(14, 14));
    button->setAutoRaise(false);
    button->setFixedHeight(24);
    return button;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_settingsGroup has to be
// declared ahead of the controls that take it as their parent.
DiffHeaderView::DiffHeaderView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_badge(new FileStatusBadge(FileStatus::modified, false, this)),
      m_name(new ElidedLabel(Qt::ElideMiddle, this)),
      m_folder(new ElidedLabel(Qt::ElideLeft, this)),
      m_counts(new LineCountCapsule(this)),
      m_svgPicker(new SegmentedControl({"Preview", "Code"}, this)),
      m_richPicker(new SegmentedControl({"Diff", "Preview"}, this)),
      m_settingsGroup(new QWidget(this)),
      m_linesButton(new ProminentButton(QString(), m_settingsGroup)),
      m_whitespace(symbolButton("diffIgnoreWhitespace", "space", "Ignore Whitespace Changes", m_settingsGroup)),
      m_context(new QComboBox(m_settingsGroup)),
      m_layoutPicker(new SegmentedControl({"Unified", "Side-by-Side"}, m_settingsGroup)),
      m_editor(symbolButton("diffOpenInEditor", "square.and.pencil", "Open File in Preferred Editor", m_settingsGroup)),
      m_diffTool(symbolButton("diffOpenInDiffTool", "arrow.left.arrow.right.square", "Open Diff in External Diff Tool",
                              m_settingsGroup)),
      m_overflow(new OverflowMenuButton(m_settingsGroup)) {
    setObjectName("diffHeader");
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    m_name->setObjectName("diffFileName");
    m_name->setFont(DesignFonts::system(13, QFont::DemiBold));
    m_folder->setObjectName("diffFolder");
    m_folder->setFont(DesignFonts::monospaced(10.5));
    keepTextReadable(*m_folder, ForegroundStyle::secondary);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->setContentsMargins(0, 0, 0, 0);
    names->addWidget(m_name);
    names->addWidget(m_folder);
    auto* namesBox = new QWidget(this);
    namesBox->setLayout(names);
    // Long names are elided, the file name in its middle and the folder at its start, so this box
    // can shrink to 90 pixels instead of pushing the controls out.
    namesBox->setMinimumWidth(90);
    namesBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_counts->setFont(DesignFonts::monospaced(11, QFont::DemiBold));

    m_svgPicker->setObjectName("diffSvgModePicker");
    m_svgPicker->setTitledWidth(148);
    m_svgPicker->setSymbols({"photo", "chevron.left.forwardslash.chevron.right"}, false);
    m_svgPicker->setToolTip("Switch SVG diff between rendered image preview and XML source code");
    m_richPicker->setObjectName("diffRichModePicker");
    m_richPicker->setTitledWidth(164);
    m_richPicker->setSymbols({"doc.text", "doc.text"}, false);  // named per file in show()

    m_linesButton->setObjectName("diffSelectedLinesButton");
    m_linesButton->setFont(DesignFonts::system(11, QFont::Medium));
    m_linesButton->setFixedHeight(24);
    m_whitespace->setCheckable(true);
    m_context->setObjectName("diffContextPicker");
    m_context->setToolTip("Context Lines");
    // The line count travels as item data, which lets the ladder change the titles without
    // affecting what is selected or stored.
    for (const ContextEntry& entry : contextEntries) m_context->addItem(entry.title, entry.lines);
    m_context->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_context->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // as wide as its entries, short or long
    m_layoutPicker->setObjectName("diffLayoutPicker");
    m_layoutPicker->setTitledWidth(158);
    m_layoutPicker->setSymbols({"line.3.horizontal", "square.split.2x1"}, false);
    m_overflow->setObjectName("diffMoreButton");
    // What only some files show waits for show(), so an empty header asks for no room it does not use.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_svgPicker, m_richPicker, m_linesButton, m_editor, m_diffTool,
                                                           m_overflow})
        widget->hide();

    // The settings sit in a widget of their own so that show() can hide them all at once for a
    // visual image.
    auto* group = new QHBoxLayout(m_settingsGroup);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(8);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_linesButton, m_whitespace, m_context, m_layoutPicker,
                                                           m_editor, m_diffTool, m_overflow})
        group->addWidget(widget);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(8);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addWidget(namesBox, 1);
    row->addWidget(m_counts, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addStretch(0);
    row->addWidget(m_svgPicker, 0, Qt::AlignVCenter);
    row->addWidget(m_richPicker, 0, Qt::AlignVCenter);
    row->addWidget(m_settingsGroup, 0, Qt::AlignVCenter);

    connect(m_svgPicker, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { emit svgShowsCodeChanged(index == 1); });
    connect(m_richPicker, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { emit richPreviewChanged(index == 1); });
    connect(m_linesButton, &QPushButton::clicked, this, [this] {
        // The handler checks again that an action exists, as show() may have cleared it for the
        // current file and selection.
        if (m_selectedLinesButton) emit selectedLinesActionRequested();
    });
    connect(m_whitespace, &QToolButton::toggled, &m_store, &WorkspaceStore::setIgnoreWhitespace);
    // activated comes only from a user's choice, so followStore() can set the index without
    // writing back to the store.
    connect(m_context, &QComboBox::activated, this,
            [this](int index) { m_store.setDiffContextLines(m_context->itemData(index).toInt()); });
    // The index goes straight into the list of modes, so the segments must stand in the same order
    // as the cases.
    connect(m_layoutPicker, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { m_store.setDiffLayoutMode(allDiffLayoutModeCases()[size_t(index)]); });
    connect(m_editor, &QToolButton::clicked, this, [this] {
        // Until the first show() there is no file, and the click does nothing.
        if (m_file) m_store.openFileInPreferredEditor(m_file->path);
    });
    connect(m_diffTool, &QToolButton::clicked, this, [this] {
        if (m_file) m_store.openFileInExternalDiffTool(*m_file);
    });
    // The three signals share one signature, which is what lets a single braced list hold them; a
    // signal with other arguments needs its own connection.
    for (const auto signal : {&WorkspaceStore::ignoreWhitespaceChanged, &WorkspaceStore::diffContextLinesChanged,
                              &WorkspaceStore::diffLayoutModeChanged})
        connect(&m_store, signal, this, &DiffHeaderView::followStore);
    refreshSymbols();
    followStore();

    m_ladder = new GiveWayLadder(
        *this, {[this](bool taken) {
                    // Only the titles change. With AdjustToContents and a fixed size policy,
                    // shorter titles also make the combo box narrower, which is the room gained.
                    for (int index = 0; index < m_context->count(); ++index)
                        m_context->setItemText(index, taken ? contextEntries[index].shortTitle : contextEntries[index].title);
                },
                [this](bool taken) { m_layoutPicker->setSymbolsShown(taken); },
                [this](bool taken) {
                    m_svgPicker->setSymbolsShown(taken);
                    m_richPicker->setSymbolsShown(taken);
                },
                [this](bool taken) {
                    // The flag is kept because show() places the buttons again for each file and
                    // must respect the step already taken.
                    m_overflowing = taken;
                    placeSettingsButtons();
                }});
}

void DiffHeaderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons are pixmaps drawn in one palette's colour and do not follow a new one by
    // themselves.
    if (event->type() == QEvent::PaletteChange) refreshSymbols();
}

void DiffHeaderView::refreshSymbols() {
    for (QToolButton* button : {m_whitespace, m_editor, m_diffTool}) {
        button->setIcon(QIcon(symbolPixmap(button->property(symbolProperty).toString(), QSizeF(14, 14),
                                           ForegroundStyle::primary(palette()), devicePixelRatioF())));
    }
}

// Settles visibility from two conditions: m_allowsStagingActions says whether the editor and diff
// tool are offered at all, m_overflowing whether the buttons stand in the row or in the menu.
// Ignoring whitespace is offered either way, so without staging actions the menu holds that one
// item.
void DiffHeaderView::placeSettingsButtons() {
    m_whitespace->setVisible(!m_overflowing);
    m_editor->setVisible(m_allowsStagingActions && !m_overflowing);
    m_diffTool->setVisible(m_allowsStagingActions && !m_overflowing);
    m_overflow->setVisible(m_overflowing);
    m_overflow->setItems(m_allowsStagingActions ? QList<QAbstractButton*>{m_whitespace, m_editor, m_diffTool}
                                                : QList<QAbstractButton*>{m_whitespace});
}


void DiffHeaderView::followStore() {
    // setChecked() would emit toggled, which is connected to the store's setter; the blocker keeps
    // a store change from being sent back.
    const QSignalBlocker whitespaceBlocker(m_whitespace);
    m_whitespace->setChecked(m_store.ignoreWhitespace());
    const int contextIndex = m_context->findData(m_store.diffContextLines());
    // A stored count of 6 selects the second entry. A count with no entry, such as 10, shows the
    // first one while the store keeps its value.
    m_context->setCurrentIndex(contextIndex >= 0 ? contextIndex : 0);
    const QSignalBlocker layoutBlocker(m_layoutPicker);
    m_layoutPicker->setCurrentIndex(m_store.diffLayoutMode() == DiffLayoutMode::sideBySide ? 1 : 0);
}

// Fills the header for a file and leaves the header's own visibility alone. The modes are passed
// in by the caller, while whitespace, context and layout come from the store through
// followStore().
void DiffHeaderView::show(const FileChange& file, bool allowsStagingActions, bool showsVisualImage, bool svgShowsCode,
                          bool showsRichPreview, const QSet<QUuid>& selectedLineIDs) {
    m_file = file;
    m_badge->setStatus(file.status);
    m_name->setFullText(file.fileName());
    m_folder->setFullText(file.directoryPath());
    m_folder->setVisible(!file.directoryPath().isEmpty());
    m_counts->setCounts(file.additions, file.deletions);
    // Zero additions with zero deletions show nothing rather than “+0 -0”.
    m_counts->setVisible(!file.isBinaryImage && (file.additions > 0 || file.deletions > 0));

    m_svgPicker->setVisible(file.isSVG());
    {
        // Setting the segment here reflects the caller's state; unblocked, it could be reported
        // back as a user's choice.
        const QSignalBlocker blocker(m_svgPicker);
        m_svgPicker->setCurrentIndex(svgShowsCode ? 1 : 0);
    }
    const RichDiffKind kind = RichDiffKind::detect(file.fileName());
    const bool hasRichKind = kind.kind() != RichDiffKind::Kind::none;
    m_richPicker->setVisible(hasRichKind);
    if (hasRichKind) {
        m_richPicker->setTitles({"Diff", kind.previewLabel()});
        // The current symbol state is passed back in, so replacing the symbols does not undo a
        // ladder step already taken.
        m_richPicker->setSymbols({"doc.text", kind.previewSymbol()}, m_richPicker->showsSymbols());
        m_richPicker->setToolTip("Switch between line-by-line code diff and " + kind.previewLabel().toLower() +
                                 " comparison");
        const QSignalBlocker blocker(m_richPicker);
        m_richPicker->setCurrentIndex(showsRichPreview ? 1 : 0);
    }

    m_settingsGroup->setVisible(!showsVisualImage);
    // No value means no button: either staging is not allowed here, or the selection gives nothing
    // to act on.
    m_selectedLinesButton = allowsStagingActions ? DiffStagingActions::selectedLinesButton(file, selectedLineIDs)
                                                 : std::nullopt;
    m_linesButton->setVisible(m_selectedLinesButton.has_value());
    if (m_selectedLinesButton) {
        const bool stages = m_selectedLinesButton->action == DiffStagingActions::Action::stageLines;
        m_linesButton->setText(m_selectedLinesButton->title);
        m_linesButton->setIcon(QIcon(symbolPixmap(stages ? u"checkmark.circle.fill" : u"minus.circle.fill",
                                                  QSizeF(12, 12), palette().color(QPalette::HighlightedText),
                                                  devicePixelRatioF())));
        // Its fill: the accent to stage, a neutral grey to unstage (deepened by the button where needed).
        QPalette prominent = m_linesButton->palette();
        // Only the highlight colour is replaced in the button's own palette. It is set on every
        // call because the same button stages for one selection and unstages for another.
        prominent.setColor(QPalette::Highlight, stages ? StandardColors::accent(palette())
                                                       : ForegroundStyle::secondary(palette()));
        m_linesButton->setPalette(prominent);
    }
    // The flag has to be stored before placeSettingsButtons(), which reads it.
    m_allowsStagingActions = allowsStagingActions;
    placeSettingsButtons();
    // Comes last: the texts and visibilities set above change how much room the row needs, and the
    // ladder has to measure the final state.
    m_ladder->refit();
}
