#include "support/PaintedTexts.h"

#include <QAbstractItemView>
#include <QGraphicsEffect>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <cmath>

namespace {

// What the recording engine noted of one text item or picture, in the device's coordinates.
struct DrawnItem {
    PaintedMark::Kind kind;
    QString text;
    QColor pen;
    QRectF rect;
    bool continuesRun = false;
    QPixmap picture;
    qreal opacity = 1;
};

// A paint engine that draws nothing and keeps every text item and picture it is handed. Qt splits one run
// of text into several items wherever another font supplies some of its characters (a fallback font for a
// symbol or a mark), and which characters that is depends on the fonts installed. So an item that starts
// on the same baseline exactly where the one before it ended continues that run: the texts read the same on
// any machine.
class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform) m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen) m_pen = state.pen().color();
        if (state.state() & QPaintEngine::DirtyOpacity) m_opacity = state.opacity();
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF&) override {
        items.append({PaintedMark::Kind::picture, {}, {}, m_transform.mapRect(rect), false, pixmap, m_opacity});
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF&) override {
        items.append({PaintedMark::Kind::picture, {}, {}, m_transform.mapRect(rect), false, pixmap, m_opacity});
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
        items.append({PaintedMark::Kind::picture, {}, {}, m_transform.mapRect(rect), false, QPixmap::fromImage(image),
                      m_opacity});
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& origin, const QTextItem& textItem) override {
        const QPointF start = m_transform.map(origin);
        constexpr qreal tolerance = 0.5;
        const bool continuesRun = m_anyText && std::abs(start.y() - m_runEnd.y()) < tolerance &&
                                  std::abs(start.x() - m_runEnd.x()) < tolerance;
        QColor pen = m_pen;
        pen.setAlphaF(pen.alphaF() * m_opacity);
        const QRectF box(origin.x(), origin.y() - textItem.ascent(), textItem.width(),
                         textItem.ascent() + textItem.descent());
        items.append({PaintedMark::Kind::text, textItem.text(), pen, m_transform.mapRect(box), continuesRun, {}, m_opacity});
        m_runEnd = m_transform.map(origin + QPointF(textItem.width(), 0));
        m_anyText = true;
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnItem> items;

private:
    QTransform m_transform;
    QColor m_pen;
    qreal m_opacity = 1;
    QPointF m_runEnd;
    bool m_anyText = false;
};

class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<DrawnItem>& items() const { return m_engine.items; }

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
    mutable RecordingEngine m_engine;
};

// What `widget` alone paints, its children left out. An item view lays its rows out on a timer after its
// model changed and paints none until then: what is read is what the user sees once that has run, however
// loaded the machine. (A view paints into its viewport.) A graphics effect (a fade) would hand the engine
// one picture of the whole widget in place of its texts, so it is off while the widget is recorded.
QList<DrawnItem> recorded(QWidget& widget) {
    for (QWidget* itself : {&widget, widget.parentWidget()}) {
        if (auto* view = qobject_cast<QAbstractItemView*>(itself)) view->doItemsLayout();
    }
    QGraphicsEffect* effect = widget.graphicsEffect();
    const bool effectOn = effect && effect->isEnabled();
    if (effectOn) effect->setEnabled(false);
    RecordingDevice device(widget.size());
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    if (effectOn) effect->setEnabled(true);
    return device.items();
}

// Whether `widget` paints all of its rectangle, hiding what lies under it.
bool opaque(const QWidget& widget) {
    return widget.autoFillBackground() || widget.testAttribute(Qt::WA_OpaquePaintEvent);
}

// What of `widget` shows in `host`: inside each of its parents, and not under a later (higher) sibling of
// it or of a parent that hides what lies under it.
QRegion shownRegion(const QWidget& widget, const QWidget& host) {
    QRegion shown = QRect(widget.mapTo(&host, QPoint()), widget.size());
    for (const QWidget* level = &widget; level != &host && level->parentWidget(); level = level->parentWidget()) {
        const QWidget& parent = *level->parentWidget();
        shown &= QRect(parent.mapTo(&host, QPoint()), parent.size());
        const QObjectList& siblings = parent.children();
        for (qsizetype index = siblings.indexOf(level) + 1; index < siblings.size(); ++index) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings[index]);
            if (sibling && !sibling->isWindow() && !sibling->isHidden() && opaque(*sibling))
                shown -= QRect(sibling->mapTo(&host, QPoint()), sibling->size());
        }
    }
    return shown;
}

void addMarks(QWidget& widget, QWidget& host, QList<PaintedMark>& marks) {
    const QPoint offset = widget.mapTo(&host, QPoint());
    const QRegion shown = shownRegion(widget, host);
    for (const DrawnItem& item : recorded(widget)) {
        const QRect whole = item.rect.translated(offset).toAlignedRect();
        // A text cut by the edge of its view (a row scrolled half out) is not read there: it is left out
        // unless most of its height shows.
        const QRect rect = (shown & whole).boundingRect();
        const bool readable = item.kind == PaintedMark::Kind::picture || rect.height() * 5 >= whole.height() * 3;
        const bool joined = item.continuesRun && !marks.isEmpty() && marks.last().widget == &widget &&
                            marks.last().kind == PaintedMark::Kind::text && marks.last().pen == item.pen;
        if (joined) {
            marks.last().text += item.text;
            if (readable) marks.last().rect |= rect;
        } else {
            marks.append({item.kind, item.text, item.pen, readable ? rect : QRect(), &widget, item.picture, item.opacity});
        }
    }
    for (QObject* object : widget.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden()) addMarks(*child, host, marks);
    }
}

}  // namespace

QStringList paintedTexts(QWidget& widget) {
    QStringList texts;
    for (const DrawnItem& item : recorded(widget)) {
        if (item.kind != PaintedMark::Kind::text) continue;
        if (item.continuesRun && !texts.isEmpty())
            texts.last() += item.text;
        else
            texts << item.text;
    }
    return texts;
}

QList<PaintedMark> paintedMarks(QWidget& host) {
    QList<PaintedMark> marks;
    addMarks(host, host, marks);
    return marks;
}
