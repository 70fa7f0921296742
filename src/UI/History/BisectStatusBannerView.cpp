/*
 * Mirrors the store's bisect state in a one-row strip and sends the user's verdicts back to the
 * store. The constructor lays out the symbol, two texts and the buttons, then ties two store
 * signals to one refresh that rereads everything, so the widget keeps no bisect state of its own.
 * A click only calls the store; texts and button states change when the store signals. The symbol
 * holds its colour in a pixmap and is redrawn on a palette change, while the background takes its
 * colour at each paint.
 */
#include "UI/History/BisectStatusBannerView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Sheets/ElidedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QColor orange(const QPalette& palette) { return StandardColors::color(StandardColors::Name::orange, palette); }

}  // namespace

BisectStatusBannerView::BisectStatusBannerView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("bisectBanner");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 8);
    row->setSpacing(8);
    m_symbol = new QLabel(this);
    row->addWidget(m_symbol);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = new QLabel(this);
    m_title->setObjectName("bisectTitle");
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(DesignFonts::system(11.5, QFont::DemiBold));
    m_subject = new ElidedLabel(Qt::ElideRight, this);
    m_subject->setObjectName("bisectSubject");
    m_subject->setFont(DesignFonts::system(10.5));
    texts->addWidget(m_title);
    texts->addWidget(m_subject);
    row->addLayout(texts, 1);
    row->addSpacing(4);

    // Call order is the order on screen, left to right. The reference captures are enough because
    // the helper runs only inside the constructor; `action` is copied into the connection and
    // lives as long as that does.
    const auto addButton = [&](const QString& text, const char* name, DesignButton::Kind kind,
                               std::optional<StandardColors::Name> tint, auto action) {
        auto* button = new DesignButton(text, kind, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setTextFont(DesignFonts::system(10.5, QFont::DemiBold));
        if (tint) button->setTint(StandardColors::color(*tint, palette()));
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
        // Kept so that follow() can switch all the buttons on or off together.
        m_buttons.append(button);
    };
    addButton("Good", "bisectGoodButton", DesignButton::Kind::prominent, StandardColors::Name::green,
              [this] { m_store.markBisect(true); });
    addButton("Bad", "bisectBadButton", DesignButton::Kind::prominent, StandardColors::Name::red,
              [this] { m_store.markBisect(false); });
    addButton("Skip", "bisectSkipButton", DesignButton::Kind::bordered, std::nullopt,
              [this] { m_store.skipBisectCommit(); });
    addButton("Exit", "bisectExitButton", DesignButton::Kind::bordered, std::nullopt,
              [this] { m_store.resetBisect(); });

    connect(&m_store, &WorkspaceStore::bisectStateChanged, this, &BisectStatusBannerView::follow);
    connect(&m_store, &WorkspaceStore::isRunningBisectStepChanged, this, &BisectStatusBannerView::follow);
    // Both run once by hand: no signal announces a bisect that was already active when the banner
    // was built.
    showSymbol();
    follow();
}

// Serves both signals and may run at any time, since it sets every value afresh and does not
// depend on which one fired.
void BisectStatusBannerView::follow() {
    const BisectState& state = m_store.bisectState();
    setVisible(state.isActive);
    m_title->setText(QStringLiteral("Bisecting \u00B7 ") + state.shortSHA());
    m_subject->setFullText(state.currentSubject);
    for (DesignButton* button : std::as_const(m_buttons)) button->setEnabled(!m_store.isRunningBisectStep());
}

void BisectStatusBannerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The tint goes down first and the divider over it. In a banner 40 high the divider fills the
    // row at y = 39.
    painter.fillRect(rect(), KelvoTheme::withOpacity(orange(palette()), 0.12));
    // The divider between the banner and the search header.
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Mid));
}

void BisectStatusBannerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Setting the subject label's palette inside showSymbol() changes a child, not this widget, so
    // it does not lead back here.
    if (event->type() == QEvent::PaletteChange) showSymbol();
}

void BisectStatusBannerView::showSymbol() {
    m_symbol->setPixmap(symbolPixmap(QStringLiteral("scope"), {13, 13}, orange(palette()), devicePixelRatioF()));
    // Starts from the label's own palette and replaces one role, so its other roles stay as they
    // were.
    QPalette subjectPalette = m_subject->palette();
    subjectPalette.setColor(QPalette::WindowText, ForegroundStyle::secondary(palette()));
    m_subject->setPalette(subjectPalette);
}
