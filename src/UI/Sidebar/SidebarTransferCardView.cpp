/*
 * Shows the active repository's transfer as a card: status mark, title, percentage, progress bar,
 * phase line and a button for the output. Changes of the transfer, the active repository, the
 * palette or the size all lead to follow(), which copies the store's transfer into m_transfer and
 * sets every part from it. That copy stays when the store has nothing more to show, so the card
 * keeps its last look while it goes. Clicks do not change the card directly; they call the store,
 * whose signals bring the change back.
 */
#include "UI/Sidebar/SidebarTransferCardView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Status = GitTransferOperationState::Status;

// The status mark: a turning ring while the transfer runs, else the outcome's symbol in the card's tint.
class TransferStatusMark final : public QWidget {
public:
    // The timer is made here but not started: the ring turns only after show() has been given a
    // running status.
    explicit TransferStatusMark(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
        setFixedSize(14, 14);
        m_timer->setInterval(80);
        connect(m_timer, &QTimer::timeout, this, [this] {
            // Steps of 30 degrees every 80 ms make a full turn in 12 steps, a little under a
            // second. The remainder keeps the angle below 360.
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    // This overload hides QWidget::show() for callers that hold the class itself. It sets the
    // mark's state and does not make the widget visible.
    void show(Status status, const QColor& tint) {
        m_status = status;
        m_tint = tint;
        if (status == Status::running) {
            m_timer->start();
        } else {
            m_timer->stop();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_status == Status::running) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(ForegroundStyle::secondary(palette()), 1.6, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negated start
            // makes the ring turn clockwise as the angle grows, and a span of 270 leaves a quarter
            // open, without which no turning could be seen.
            painter.drawArc(QRectF(2, 2, 10, 10), -m_angle * 16, 270 * 16);
            return;
        }
        SidebarPainting::symbol(painter,
                                m_status == Status::succeeded ? QStringLiteral("checkmark.circle.fill")
                                                              : QStringLiteral("exclamationmark.triangle.fill"),
                                QRectF(rect()), 11.5, m_tint);
    }

private:
    QTimer* m_timer;
    Status m_status = Status::running;
    QColor m_tint;
    int m_angle = 0;
};

// Plain text is set explicitly because QLabel otherwise guesses the format, and a phase line that
// looks like markup would be rendered as such.
QLabel* plainLabel(const QString& objectName, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// `color` as dark or light as reading it on the card takes.
void setTextColor(QWidget& widget, const QColor& color) {
    // The palette is set on the label and not on the card, so the card's changeEvent() does not
    // run again because of it.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, TextContrast::readable(color, paintedGround(widget)));
    widget.setPalette(palette);
}

// The card's wash of its status colour, stronger for a failure.
QColor cardFill(const QColor& tint, GitTransferOperationState::Status status) {
    // Both paintedFill() and paintEvent() take the colour from here, so the fill the card reports
    // is the one it paints.
    return KelvoTheme::withOpacity(tint, status == GitTransferOperationState::Status::failed ? 0.11 : 0.06);
}

}  // namespace

QString SidebarTransferCardView::percentText(double fraction) {
    // Rounds to the nearest whole number: 0.426 gives "43%".
    return QString::number(std::lround(fraction * 100)) + u'%';
}

SidebarTransferCardView::SidebarTransferCardView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_statusMark(new TransferStatusMark(this)),
      m_title(new ElidedLabel(Qt::ElideRight, this)),
      m_percent(plainLabel(QStringLiteral("transferPercent"), DesignFonts::monospaced(10, QFont::DemiBold), this)),
      m_dismiss(new QToolButton(this)),
      m_progress(new QProgressBar(this)),
      m_phase(plainLabel(QStringLiteral("transferPhase"), DesignFonts::monospaced(10), this)),
      m_output(new QPushButton(this)) {
    setObjectName(QStringLiteral("sidebarTransferProgressCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_title->setObjectName(QStringLiteral("transferTitle"));
    m_title->setFont(DesignFonts::system(11.5, QFont::DemiBold));
    // With an ignored width hint, a long title or phase text cannot force the sidebar wider; it is
    // cut to the room there is.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_phase->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_phase->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_dismiss->setObjectName(QStringLiteral("dismissTransferButton"));
    m_dismiss->setToolTip(QStringLiteral("Dismiss error"));
    m_dismiss->setAutoRaise(true);
    m_dismiss->setFixedSize(16, 16);
    connect(m_dismiss, &QToolButton::clicked, &m_store, &WorkspaceStore::dismissTransferOperation);

    m_progress->setObjectName(QStringLiteral("transferProgressBar"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(5);

    m_output->setObjectName(QStringLiteral("transferOutputButton"));
    m_output->setFont(DesignFonts::system(10, QFont::Medium));
    connect(m_output, &QPushButton::clicked, &m_store, [this] { m_store.setIsTransferOutputSheetPresented(true); });

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(m_statusMark);
    header->addWidget(m_title, 1);
    header->addWidget(m_percent);
    header->addWidget(m_dismiss);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_output);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addWidget(m_progress);
    layout->addWidget(m_phase);
    layout->addLayout(bottom);

    // Both signals matter, as shownTransfer() depends on both values: switching repositories can
    // hide or reveal a transfer that has not changed itself.
    for (const auto signal : {&WorkspaceStore::activeTransferOperationChanged, &WorkspaceStore::activeRepositoryIDChanged}) {
        connect(&m_store, signal, this, &SidebarTransferCardView::follow);
    }
    // Comes last because it ends in follow(), which touches all the widgets made above. A card
    // created during a transfer therefore shows it at once.
    refreshColors();
}

QColor SidebarTransferCardView::paintedFill() const {
    return m_transfer ? cardFill(tint(), m_transfer->status) : QColor(Qt::transparent);
}

void SidebarTransferCardView::refreshColors() {
    // The icons are pixmaps with the colour and pixel ratio already drawn in, so they have to be
    // made again when the palette changes.
    m_dismiss->setIcon(QIcon(symbolPixmap(u"xmark", QSizeF(9.5, 9.5),
                                          ForegroundStyle::control(ForegroundStyle::secondary(palette()), palette()),
                                          devicePixelRatioF())));
    m_output->setIcon(QIcon(symbolPixmap(u"doc.text.magnifyingglass", QSizeF(10, 10), ForegroundStyle::primary(palette()),
                                         devicePixelRatioF())));
    // The label colours and the tint of a running transfer come from the palette too, and follow()
    // sets them.
    follow();
}

void SidebarTransferCardView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refreshColors();
}

// The store's transfer may belong to a repository other than the active one; it then counts as
// none here.
std::optional<GitTransferOperationState> SidebarTransferCardView::shownTransfer() const {
    const auto& transfer = m_store.activeTransferOperation();
    if (!transfer || !m_store.activeRepositoryID() || transfer->repositoryID != *m_store.activeRepositoryID()) {
        return std::nullopt;
    }
    return transfer;
}

bool SidebarTransferCardView::successWentByItself() const {
    // m_transfer is still the last transfer shown, because follow() does not clear it. That is
    // what lets this be asked after the store's record has gone.
    if (hasTransfer() || !m_transfer || m_transfer->status != Status::succeeded || !m_transfer->completedAt) return false;
    // The store's timer fires after the lifetime; a dismissal comes before it, as the record is gone after.
    constexpr qint64 timerSlackMilliseconds = 100;
    const qint64 shownFor = m_transfer->completedAt->msecsTo(QDateTime::currentDateTimeUtc());
    // The slack allows for a timer that fires slightly early: were the lifetime 4000 ms, a card
    // gone after 3900 ms or more would count as having left by itself.
    return shownFor >= WorkspaceStore::succeededTransferLifetime.count() - timerSlackMilliseconds;
}

QColor SidebarTransferCardView::tint() const {
    if (!m_transfer) return {};
    switch (m_transfer->status) {
    case Status::running: return StandardColors::accent(palette());
    case Status::succeeded: return KelvoTheme::aquamarine();
    case Status::failed: return KelvoTheme::coralSignal();
    }
    return {};
}

void SidebarTransferCardView::follow() {
    // Replaced only when there is a transfer to show; otherwise the old one stays and is laid out
    // again, for example after a resize.
    if (auto shown = shownTransfer()) m_transfer = std::move(shown);
    if (!m_transfer) return;
    const GitTransferOperationState& transfer = *m_transfer;
    const bool running = transfer.status == Status::running;
    const bool failed = transfer.status == Status::failed;

    // The constructor made this widget a TransferStatusMark, which the cast relies on. It is
    // needed to reach the show() that takes a status and a tint.
    static_cast<TransferStatusMark*>(m_statusMark)->show(transfer.status, tint());
    static_cast<ElidedLabel*>(m_title)->setFullText(transfer.title);
    setTextColor(*m_title, failed ? KelvoTheme::coralSignal() : ForegroundStyle::primary(palette()));
    setTextColor(*m_percent, ForegroundStyle::secondary(palette()));
    setTextColor(*m_phase, ForegroundStyle::secondary(palette()));
    // A percentage needs a known fraction and a transfer still under way. The text set below may
    // go to a hidden label, which does no harm.
    m_percent->setVisible(running && transfer.progressFraction.has_value());
    if (transfer.progressFraction) m_percent->setText(percentText(*transfer.progressFraction));
    m_dismiss->setVisible(failed);

    m_progress->setVisible(running);
    if (transfer.progressFraction) {
        // A thousand steps let the bar move by tenths of a percent: 0.4267 sets it to 427, while
        // the label reads 43%.
        m_progress->setRange(0, 1000);
        m_progress->setValue(int(std::lround(*transfer.progressFraction * 1000)));
    } else {
        m_progress->setRange(0, 0);  // indeterminate
    }

    // One line, two for an error; the rest is in the transfer output.
    const QFontMetrics metrics(m_phase->font());
    // The floor keeps the text from being cut to almost nothing while the label has not yet been
    // given its real width.
    const int width = std::max(60, m_phase->width());
    // Line breaks and runs of spaces become single spaces, so the text can be measured as one
    // line.
    const QString line = transfer.phaseText.simplified();
    // An error may fill two lines, but wrapping at words leaves some of the first unused, so 40
    // pixels are held back: a width of 200 allows 360 pixels of text, not 400.
    const QString shown = RowText::elided(line, metrics, Qt::ElideRight, failed ? 2 * width - 40 : width);
    m_phase->setWordWrap(failed);
    m_phase->setText(shown);
    // Lines beyond those are cut at the bottom, never squeezed into the middle.
    m_phase->setFixedHeight(metrics.lineSpacing() * (failed ? 2 : 1) + 1);

    // A success has no output button, matching mousePressEvent(), which opens nothing for it
    // either.
    m_output->setVisible(running || failed);
    m_output->setText(failed ? QStringLiteral("Details\u2026") : QStringLiteral("Output\u2026"));
    update();
}

void SidebarTransferCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    follow();  // the phase line is cut to the new width
}

void SidebarTransferCardView::paintEvent(QPaintEvent*) {
    // Before the first transfer there is no status and no valid tint to paint with.
    if (!m_transfer) return;
    QPainter painter(this);
    painter.fillRect(rect(), cardFill(tint(), m_transfer->status));
}

void SidebarTransferCardView::mousePressEvent(QMouseEvent* event) {
    const auto transfer = shownTransfer();  // a card on its way out opens nothing
    if (transfer && transfer->status != Status::succeeded) m_store.setIsTransferOutputSheetPresented(true);
    // Accepted even when nothing was opened, so the press does not go on to the parent widget.
    event->accept();
}
