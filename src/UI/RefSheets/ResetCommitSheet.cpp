/*
 * Names a commit as the target of a reset, lets the user pick a mode and passes both to the store.
 * m_mode is the state behind the sheet's look: the picker's signal writes it, and showMode derives
 * the description, the button and their colours from it. A palette change runs showMode again,
 * because the colours it put into the child palettes came from the old one.
 */
#include "UI/RefSheets/ResetCommitSheet.h"

#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/DesignSystem/WrappedLines.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int sheetWidth = 420;
// Width at which the commit subject is wrapped: 420 - 40 = 380.
constexpr int contentWidth = sheetWidth - 40;

QColor modeColor(GitResetMode mode, const QPalette& palette) {
    return mode == GitResetMode::hard ? StandardColors::color(StandardColors::Name::red, palette)
                                      : StandardColors::accent(palette);
}

} // namespace

ResetCommitSheet::ResetCommitSheet(WorkspaceStore& store, Commit commit, QWidget* parent)
    : QDialog(parent), m_store(store), m_commit(std::move(commit)) {
    setObjectName("resetCommitSheet");
    setWindowTitle(QStringLiteral("Reset to Commit"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, sheetWidth);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // The colour is a function that reads m_mode when it is called, so after a mode change a
    // repaint is enough and the symbol need not be rebuilt.
    m_symbol = new SymbolView(QStringLiteral("arrow.uturn.backward.circle.fill"), 16,
                              [this](const QPalette& palette) { return modeColor(m_mode, palette); }, this);
    m_symbol->setObjectName("resetSymbol");
    header->addWidget(m_symbol);
    const auto repository = m_store.activeRepository();
    const QString branch = repository ? repository->currentBranch : QStringLiteral("HEAD");
    // The two-argument arg fills both places in one pass. A branch name holding "%2" stays intact,
    // where two chained calls would put the hash into it.
    auto* title = new QLabel(QStringLiteral("Reset \u201C%1\u201D to %2").arg(branch, m_commit.shortSHA()), this);
    title->setObjectName("sheetTitle");
    // A branch name may contain "<" or "&"; plain text keeps the label from reading it as markup.
    title->setTextFormat(Qt::PlainText);
    title->setFont(SheetStyle::font(font(), 15, QFont::DemiBold));
    header->addWidget(title, 1);
    column->addLayout(header);

    const QFont subjectFont = SheetStyle::font(font(), 12);
    // The lines are broken with a 12 point font and the label is made at 12 too. Change both
    // together, or the breaks no longer suit contentWidth.
    auto* subject = SheetStyle::secondaryLabel(
        wrappedLines(m_commit.subject.simplified(), subjectFont, contentWidth, 2).join(QLatin1Char('\n')), 12, this);
    subject->setObjectName("subjectLabel");
    column->addWidget(subject);

    QStringList titles;
    for (const GitResetMode mode : allGitResetModeCases()) titles.append(rawValue(mode));
    m_modePicker = new SegmentedControl(titles, this);
    m_modePicker->setObjectName("resetModePicker");
    m_modePicker->setAccessibleName(QStringLiteral("Reset Mode"));
    // Set before the signal is connected, so the handler does not run and m_mode keeps its initial
    // value, mixed. Index 1 must therefore be the place of mixed in allGitResetModeCases, or the
    // picker would show another mode than the one performed.
    m_modePicker->setCurrentIndex(1);
    connect(m_modePicker, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        m_mode = allGitResetModeCases()[size_t(index)];
        showMode();
    });
    column->addWidget(m_modePicker);

    m_description = new QLabel(this);
    m_description->setObjectName("modeDescription");
    m_description->setTextFormat(Qt::PlainText);
    m_description->setFont(SheetStyle::font(font(), 12));
    column->addWidget(m_description);

    m_resetButton = SheetStyle::addButtonRow(*column, *this, QString()).confirm;
    m_resetButton->setObjectName("resetButton");
    connect(m_resetButton, &QPushButton::clicked, this, &ResetCommitSheet::reset);
    // Comes last because it uses the description, the button and the symbol, which must all exist
    // by then.
    showMode();
}

void ResetCommitSheet::showMode() {
    const bool isHard = m_mode == GitResetMode::hard;
    m_description->setText(subtitle(m_mode));
    m_resetButton->setText(QStringLiteral("Reset (%1)").arg(rawValue(m_mode)));
    // A hard reset throws work away: the button and the line that says so are red.
    const QColor red = StandardColors::color(StandardColors::Name::red, palette());
    // Starting from the sheet's palette each time drops the red again when the user leaves the
    // hard mode.
    QPalette buttonPalette = palette();
    if (isHard) buttonPalette.setColor(QPalette::Highlight, red);
    m_resetButton->setPalette(buttonPalette);
    m_resetButton->setProperty("destructive", isHard);
    QPalette descriptionPalette = palette();
    descriptionPalette.setColor(QPalette::WindowText, TextContrast::readable(isHard ? red : ForegroundStyle::secondary(palette()),
                                                                              paintedGround(*m_description)));
    m_description->setPalette(descriptionPalette);
    m_symbol->update();
}

void ResetCommitSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // showMode sets palettes on child widgets only, so it does not cause another palette change of
    // the sheet itself.
    if (event->type() == QEvent::PaletteChange) showMode();
}

void ResetCommitSheet::reset() {
    m_store.performReset(m_commit, m_mode);
    accept();
}
