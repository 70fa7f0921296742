/*
 * Puts a bar of pickers and sliders above a scrolling canvas and keeps the two in step. The canvas
 * holds the real mode, backdrop, opacity and swipe position, and the getters read them from there.
 * A control change goes by signal to the canvas; followControls() then reads the canvas back to
 * decide what the bar shows. Swipe moves made on the canvas travel the other way, to the slider. A
 * ladder of four steps shrinks the bar when space is short, so code that changes the bar's
 * contents calls followControls() first and refits the ladder after it.
 */
#include "UI/DiffViewer/VisualImageDiffView.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/GiveWayLadder.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Sliders hold whole numbers, so a fraction from 0 to 1 is stored as thousandths: 500 stands for
// 0.5.
constexpr int sliderSteps = 1000;
constexpr int sliderWidth = 130;
constexpr int shortSliderWidth = 70;

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(DesignFonts::system(10.5));
    keepTextReadable(*label, ForegroundStyle::secondary);
    return label;
}

// The sliders are created without a parent, so the group takes ownership here. An empty trailing
// text adds no second caption, which would otherwise leave a stray gap of spacing.
QWidget* sliderGroup(const QString& leading, QSlider* slider, const QString& trailing, QWidget* parent) {
    auto* group = new QWidget(parent);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(caption(leading, group));
    slider->setParent(group);
    slider->setFixedWidth(sliderWidth);
    row->addWidget(slider);
    if (!trailing.isEmpty()) row->addWidget(caption(trailing, group));
    return group;
}

// The bar over the comparison, on the control background.
class ImageToolbar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The window colour goes down first because the second fill is translucent and needs an opaque
    // colour beneath it to blend with.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.fillRect(rect(), KelvoTheme::withOpacity(palette().color(QPalette::Base), 0.65));
    }
};

}  // namespace

// The system locale picks the decimal separator: 12300 gives "12.3 kB" in English and "12,3 kB" in
// German. Counts below 1000 are given in whole bytes.
QString formattedByteCount(qint64 bytes) {
    return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString VisualImageDiffView::rawValue(CompareMode mode) {
    switch (mode) {
    case CompareMode::sideBySide: return QStringLiteral("Side-by-Side");
    case CompareMode::onionSkin: return QStringLiteral("Onion Skin");
    case CompareMode::swipe: return QStringLiteral("Swipe");
    }
    // Reached when the value is none of the enumerators, such as one cast from an index out of
    // range. Leaving out a default case lets the compiler warn when a new mode has no text.
    return {};
}

QString VisualImageDiffView::rawValue(Backdrop backdrop) {
    switch (backdrop) {
    case Backdrop::checkerboard: return QStringLiteral("Grid");
    case Backdrop::dark: return QStringLiteral("Dark");
    case Backdrop::light: return QStringLiteral("Light");
    }
    return {};
}

// The segments must stand in the order of the enumerators, because the handlers below cast a
// segment's index straight to CompareMode or Backdrop. The canvas has no parent until the scroll
// area takes it over.
VisualImageDiffView::VisualImageDiffView(QWidget* parent)
    : QWidget(parent),
      m_compareMode(new SegmentedControl({rawValue(CompareMode::sideBySide), rawValue(CompareMode::onionSkin),
                                          rawValue(CompareMode::swipe)},
                                         this)),
      m_onionSlider(new QSlider(Qt::Horizontal)),
      m_swipeSlider(new QSlider(Qt::Horizontal)),
      m_delta(new QLabel(this)),
      m_backdrop(new SegmentedControl({rawValue(Backdrop::checkerboard), rawValue(Backdrop::dark),
                                       rawValue(Backdrop::light)},
                                      this)),
      m_canvas(new ImageComparisonCanvas) {
    setObjectName("VisualImageDiffView");
    auto* toolbar = new ImageToolbar(this);
    m_compareMode->setObjectName("imageCompareMode");
    m_compareMode->setTitledWidth(246);
    m_compareMode->setSymbols({"square.split.2x1", "circle.lefthalf.filled", "arrow.left.and.right"}, false);
    m_backdrop->setObjectName("imageBackdrop");
    m_backdrop->setTitledWidth(138);
    m_backdrop->setSymbols({"square.grid.3x3", "moon.stars.fill", "sun.max.fill"}, false);
    m_onionSlider->setObjectName("imageOnionSlider");
    // The range has to be set before the value: a new slider runs from 0 to 99 and would cut 500
    // down to 99.
    m_onionSlider->setRange(0, sliderSteps);
    m_onionSlider->setValue(sliderSteps / 2);
    m_swipeSlider->setObjectName("imageSwipeSlider");
    // The swipe slider runs from 50 to 950, so the divider cannot be pushed by it closer than 5%
    // to either edge.
    m_swipeSlider->setRange(sliderSteps * 5 / 100, sliderSteps * 95 / 100);
    m_swipeSlider->setValue(sliderSteps / 2);
    m_onionGroup = sliderGroup("Before", m_onionSlider, "After", toolbar);
    m_swipeGroup = sliderGroup("Split", m_swipeSlider, {}, toolbar);
    m_delta->setObjectName("imageSizeDelta");
    m_delta->setFont(DesignFonts::monospaced(11));
    m_delta->setTextFormat(Qt::PlainText);
    keepTextReadable(*m_delta, ForegroundStyle::secondary);

    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(14, 8, 14, 8);
    bar->setSpacing(12);
    m_compareMode->setParent(toolbar);
    m_delta->setParent(toolbar);
    m_backdrop->setParent(toolbar);
    bar->addWidget(m_compareMode);
    bar->addWidget(m_onionGroup);
    bar->addWidget(m_swipeGroup);
    bar->addStretch(1);
    bar->addWidget(m_delta);
    bar->addWidget(m_backdrop);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setForegroundRole(QPalette::Mid);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the canvas grow with the viewport, rather than stay at its own size, while still
    // scrolling when it needs more room.
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_canvas);
    scroll->viewport()->setBackgroundRole(QPalette::Base);
    m_canvas->setBackgroundRole(QPalette::Base);
    m_canvas->setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addWidget(divider);
    column->addWidget(scroll, 1);

    // The canvas must get the mode before followControls() reads it back to choose the slider
    // group. The refit comes last, since showing or hiding a group changes the width the bar
    // needs. m_ladder is assigned further down, so the index must not change before then.
    connect(m_compareMode, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        m_canvas->setMode(CompareMode(index));
        followControls();
        m_ladder->refit();
    });
    connect(m_backdrop, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { m_canvas->setBackdrop(Backdrop(index)); });
    connect(m_onionSlider, &QSlider::valueChanged, this,
            [this](int value) { m_canvas->setOnionOpacity(qreal(value) / sliderSteps); });
    connect(m_swipeSlider, &QSlider::valueChanged, this,
            [this](int value) { m_canvas->setSwipePosition(qreal(value) / sliderSteps); });
    connect(m_canvas, &ImageComparisonCanvas::swipePositionChanged, this, [this](qreal position) {
        // Without the blocker the slider would send its rounded, clamped value back to the canvas.
        // A position of 0.5677 becomes step 568, and 0.02 becomes 20, which the slider holds at 50
        // while the canvas keeps 0.02.
        const QSignalBlocker blocker(m_swipeSlider);
        m_swipeSlider->setValue(int(std::lround(position * sliderSteps)));
    });
    // The steps are listed in the order they give way. Each one gets true when taken and false
    // when released, so it must be able to undo itself. The two steps for the size text just set a
    // flag and leave the label to followControls(), so a later refresh does not undo them.
    m_ladder = new GiveWayLadder(*toolbar, {[this](bool taken) {
                                                m_deltaShortened = taken;
                                                followControls();
                                            },
                                            [this](bool taken) {
                                                m_compareMode->setSymbolsShown(taken);
                                                m_backdrop->setSymbolsShown(taken);
                                            },
                                            [this](bool taken) {
                                                for (QSlider* slider : {m_onionSlider, m_swipeSlider})
                                                    slider->setFixedWidth(taken ? shortSliderWidth : sliderWidth);
                                            },
                                            [this](bool taken) {
                                                m_deltaDropped = taken;
                                                followControls();
                                            }});
    // No signal has fired yet, so the slider groups and the size label get their first visibility
    // here.
    followControls();
}

void VisualImageDiffView::setImages(const FileChange& file, const std::optional<QByteArray>& before,
                                    const std::optional<QByteArray>& after) {
    // Without an earlier file nothing is reset, so a mode set before the first call survives, as
    // it does when the same file arrives with new bytes. The reset goes through the controls,
    // whose signals carry it on to the canvas.
    if (m_fileID && *m_fileID != file.id) {
        m_compareMode->setCurrentIndex(0);
        m_onionSlider->setValue(sliderSteps / 2);
        m_swipeSlider->setValue(sliderSteps / 2);
    }
    m_fileID = file.id;
    m_canvas->setSides(file, before, after);
    // Must follow setSides(), because it asks the canvas whether both sides exist and what the
    // size change is.
    followControls();
    m_ladder->refit();
}

// Derives the bar's state from the canvas and the two ladder flags. Ladder steps call this too, so
// refitting is left to the other callers.
void VisualImageDiffView::followControls() {
    const bool both = m_canvas->hasBothSides();
    m_compareMode->setEnabled(both);
    m_onionGroup->setVisible(both && m_canvas->mode() == CompareMode::onionSkin);
    m_swipeGroup->setVisible(both && m_canvas->mode() == CompareMode::swipe);
    const std::optional<QString> delta = m_deltaShortened ? m_canvas->sizeDelta() : m_canvas->sizeDeltaText();
    // The label hides for either of two reasons: there is no size change to tell, or the ladder
    // has dropped it for lack of room.
    m_delta->setVisible(delta.has_value() && !m_deltaDropped);
    m_delta->setText(delta.value_or(QString()));
}

VisualImageDiffView::CompareMode VisualImageDiffView::compareMode() const { return m_canvas->mode(); }
VisualImageDiffView::Backdrop VisualImageDiffView::backdrop() const { return m_canvas->backdrop(); }
qreal VisualImageDiffView::onionOpacity() const { return m_canvas->onionOpacity(); }
qreal VisualImageDiffView::swipePosition() const { return m_canvas->swipePosition(); }
// Goes through the picker, so that its handler updates the canvas, the slider groups and the
// ladder together.
void VisualImageDiffView::setCompareMode(CompareMode mode) { m_compareMode->setCurrentIndex(int(mode)); }
// Goes to the canvas directly, so the position is not rounded to a slider step on the way; the
// slider moves when the canvas reports swipePositionChanged.
void VisualImageDiffView::setSwipePosition(qreal position) { m_canvas->setSwipePosition(position); }
