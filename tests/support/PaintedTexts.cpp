#include "support/PaintedTexts.h"

#include <QAbstractItemView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <QWidget>

#include <cmath>

namespace {

// A paint engine that draws nothing and keeps every text item it is handed. Qt splits one run of text into
// several items wherever another font supplies some of its characters (a fallback font for a symbol or a
// mark), and which characters that is depends on the fonts installed. So an item that starts on the same
// baseline exactly where the one before it ended continues that run: the texts read the same on any machine.
class TextRecordingEngine final : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& origin, const QTextItem& textItem) override {
        const QPointF start = m_transform.map(origin);
        const QPointF end = m_transform.map(origin + QPointF(textItem.width(), 0));
        constexpr qreal tolerance = 0.5;
        const bool continuesRun = !texts.isEmpty() && std::abs(start.y() - m_runEnd.y()) < tolerance &&
                                  std::abs(start.x() - m_runEnd.x()) < tolerance;
        if (continuesRun)
            texts.last() += textItem.text();
        else
            texts << textItem.text();
        m_runEnd = end;
    }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;

private:
    QTransform m_transform;
    QPointF m_runEnd;
};

class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : m_size(size) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QStringList& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

}  // namespace

QStringList paintedTexts(QWidget& widget) {
    // An item view lays its rows out on a timer after its model changed and paints none until then: what
    // is read is what the user sees once that has run, however loaded the machine. (A view paints into its
    // viewport.)
    for (QWidget* itself : {&widget, widget.parentWidget()}) {
        if (auto* view = qobject_cast<QAbstractItemView*>(itself)) view->doItemsLayout();
    }
    TextRecordingDevice device(widget.size());
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return device.texts();
}
