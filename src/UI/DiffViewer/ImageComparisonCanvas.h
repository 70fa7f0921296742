#pragma once

#include "UI/DiffViewer/PreviewWork.h"
#include "UI/DiffViewer/SVGDrawing.h"
#include "UI/DiffViewer/VisualImageDiffView.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The painted comparison of VisualImageDiffView: the cards, the onion skin or the swipe over the chosen
// backdrop. It keeps each side decoded until its bytes change. The file's name decides how its bytes are
// read: an SVG file is drawn only through SVGDrawing, which cleans it first, and any other file is decoded
// as the raster format its extension names, never as a format guessed from its bytes. Sides are decoded off
// the main thread within the preview's budget (PreviewBudget), each side charged the bytes decoding it takes
// so that both sides together stay within it; a side beyond it says it is too large. A
// drawing is rendered off the main thread too, once for each size it is shown at; until the image of a new
// size arrives, the last one is painted scaled.
class ImageComparisonCanvas final : public QWidget {
    Q_OBJECT
public:
    struct Side {
        std::optional<QByteArray> bytes{};
        QImage image{};          // a decoded raster side, mirrored as its file says but not turned
        // The picture is stored turned a quarter: it is painted turned clockwise rather than copied so.
        bool turnsQuarter = false;
        bool hasSVGText = false; // an SVG side whose bytes are UTF-8 text (empty text included)
        SVGDrawing svg{};
        bool isTooLarge = false; // beyond the preview's budget, so not decoded
        bool decoded = false;    // set from bytes at least once

        bool hasMedia() const { return !image.isNull() || (hasSVGText && !isTooLarge); }
        // The raster side's size as shown, upright.
        QSize shownSize() const { return turnsQuarter ? image.size().transposed() : image.size(); }
    };

    // The side `bytes` make for a file of that kind; blocking, on any thread. Once `stop` is requested the
    // decode ends at its next read of the bytes (a drawing once it is cleaned), with no picture.
    static Side decodedSide(const QByteArray& bytes, bool isSVG, const QString& fileExtension,
                            const PreviewWorkStop& stop = {});

    explicit ImageComparisonCanvas(QWidget* parent = nullptr);

    void setSides(const FileChange& file, const std::optional<QByteArray>& before,
                  const std::optional<QByteArray>& after);
    const Side& side(int index) const { return m_sides[size_t(index)]; }
    // Whether a side is still being decoded.
    bool isDecoding() const { return m_decoding[0].isWaiting() || m_decoding[1].isWaiting(); }
    // Whether a side's drawing is being rendered at the size it is shown at.
    bool isRenderingDrawing() const { return m_rendering[0].isWaiting() || m_rendering[1].isWaiting(); }
    // The image a side's drawing was last rendered into; none before the first arrives.
    const QImage& renderedDrawing(int index) const { return m_drawings[size_t(index)].image; }
    bool isSVG() const { return m_isSVG; }
    bool hasBothSides() const { return m_sides[0].bytes && m_sides[1].bytes; }
    // "640 × 480 px · 12.3 kB", "SVG · 120 bytes" or "—" for the side (0 before, 1 after).
    QString metadataText(int side) const;
    // What a card's header shows beside its badge in `width`: the title, shortened with "…" and then
    // dropped, and the metadata, whole or in a shorter form ("640 × 480 · 12.3 kB", "12.3 kB") and then
    // dropped, so that a number in it is never cut.
    struct CardHeaderTexts {
        QString title;
        QString meta;
    };
    CardHeaderTexts cardHeaderTexts(int side, qreal width) const;
    // "Delta: +1.2 kB" (a minus sign when smaller); none unless both sides have bytes.
    std::optional<QString> sizeDeltaText() const;
    // The same without its label: "+1.2 kB".
    std::optional<QString> sizeDelta() const;

    void setMode(VisualImageDiffView::CompareMode mode);
    VisualImageDiffView::CompareMode mode() const { return m_mode; }
    void setBackdrop(VisualImageDiffView::Backdrop backdrop);
    VisualImageDiffView::Backdrop backdrop() const { return m_backdrop; }
    void setOnionOpacity(qreal opacity);
    qreal onionOpacity() const { return m_onionOpacity; }
    void setSwipePosition(qreal position);
    qreal swipePosition() const { return m_swipePosition; }
    // The preview area of the onion skin and the swipe, in this widget's coordinates.
    QRectF blendArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void swipePositionChanged(qreal position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    VisualImageDiffView::CompareMode shownMode() const;
    void decode(int index, const std::optional<QByteArray>& bytes);
    void paintBackdrop(QPainter& painter, const QRectF& area) const;
    void paintMedia(QPainter& painter, int sideIndex, const QRectF& area, qreal padding);
    void paintDrawing(QPainter& painter, int sideIndex, const QRectF& target);
    void forgetDrawing(int sideIndex);
    void paintCard(QPainter& painter, const QRectF& card, int sideIndex);
    void dragSwipe(qreal x);

    bool m_isSVG = false;
    QString m_fileExtension;  // also the format a raster side is decoded as
    std::array<Side, 2> m_sides;
    std::array<LatestPreviewWork, 2> m_decoding;
    // Each side's drawing as rendered, and the size in device pixels it was last asked for.
    struct RenderedDrawing {
        QImage image{};
        QSize askedPixels{};
    };
    std::array<RenderedDrawing, 2> m_drawings;
    std::array<LatestPreviewWork, 2> m_rendering;
    VisualImageDiffView::CompareMode m_mode = VisualImageDiffView::CompareMode::sideBySide;
    VisualImageDiffView::Backdrop m_backdrop = VisualImageDiffView::Backdrop::checkerboard;
    qreal m_onionOpacity = 0.5;
    qreal m_swipePosition = 0.5;
};
