/*
 * Paints two versions of a picture for comparison, as two cards or blended in one area by opacity
 * or by a draggable divider. setSides passes each side's bytes to decode, whose work returns a
 * Side that replaces the placeholder and asks for a repaint. Raster pictures are painted straight
 * from that Side; an SVG is first rendered for the size at which it is painted, so painting itself
 * starts that second piece of work. sizeHint repeats the sums that paintEvent paints by, so the
 * two must change together.
 */
#include "UI/DiffViewer/ImageComparisonCanvas.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Models/StrictUTF8.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/PNGPixelChunks.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/DiffViewer/StoppableBuffer.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

using Mode = VisualImageDiffView::CompareMode;
using Backdrop = VisualImageDiffView::Backdrop;

constexpr qreal outerPadding = 24;
constexpr qreal cardSpacing = 20;
constexpr qreal cardPadding = 12;
constexpr qreal cardHeaderHeight = 22;
constexpr qreal metaGap = 8;  // between a card's title and its metadata
constexpr qreal blendMaxWidth = 560;
constexpr qreal captionHeight = 28;

QFont cardTitleFont() { return DesignFonts::system(12, QFont::Medium); }
QFont cardMetaFont() { return DesignFonts::monospaced(10.5); }

// Three quarters of the width within limits: 400 gives 300, while 300 would give 225 and is raised
// to 280.
qreal cardPreviewHeight(qreal width) { return std::clamp(width * 0.75, 280.0, 380.0); }
qreal blendHeight(qreal width) { return std::clamp(width * 0.7, 340.0, 420.0); }

// Replaces the painter's clip and leaves it set, so the callers save the painter first and restore
// it before drawing outside the area.
void clipRounded(QPainter& painter, const QRectF& area, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(area, radius, radius);
    painter.setClipPath(path);
}

}  // namespace

ImageComparisonCanvas::ImageComparisonCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("imageComparisonCanvas");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Uses its arguments and no state of the canvas, so it can run as the work that decode starts.
// Each way out returns a Side holding the bytes and marked decoded; when nothing could be drawn it
// simply has no picture, and isTooLarge tells a picture over the budget from one that did not
// decode.
ImageComparisonCanvas::Side ImageComparisonCanvas::decodedSide(const QByteArray& bytes, bool isSVG,
                                                               const QString& fileExtension,
                                                               const PreviewWorkStop& stop) {
    Side side{.bytes = bytes, .decoded = true};
    if (isSVG) {
        // Only text is drawn as SVG: bytes that are not UTF-8 show the empty state.
        if (!strictUTF8(bytes)) return side;
        side.hasSVGText = true;
        side.svg = SVGDrawing::fromMarkup(bytes, stop);
        side.isTooLarge = side.svg.isTooLarge();
        return side;
    }
    // A raster side is decoded as the format its file's name gives, never as one guessed from its bytes: a
    // "logo.png" holding a drawing would otherwise be drawn by Qt's SVG reader, uncleaned.
    if (fileExtension.startsWith(u"svg")) return side;
    const QByteArray format = fileExtension.toLatin1();
    StoppableBuffer buffer(withPixelChunksOnly(bytes, format), stop);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // Measured by its header before anything is decoded; a header that gives no size is of a picture that
    // does not decode. The same reader then decodes it, on from the header.
    const std::optional<qint64> decodedBytes = PreviewBudget::decodedBytes(reader, buffer.data());
    if (!decodedBytes) return side;
    if (*decodedBytes > PreviewBudget::imageSideBytes) {
        side.isTooLarge = true;
        return side;
    }
    // Mirroring and a half turn are done in place; a quarter turn would take a copy of the whole picture,
    // so the picture is painted turned instead.
    const QImageIOHandler::Transformations turn = reader.transformation();
    reader.setAutoTransform(false);
    side.image = reader.read();
    if (side.image.isNull()) return side;
    // Qt builds its orientations from three flags, mirroring and flipping before the quarter turn.
    // A turn of 270 degrees has all three set: the picture is mirrored and flipped here, which is
    // a half turn, and paintMedia adds the last 90 degrees.
    side.turnsQuarter = turn.testFlag(QImageIOHandler::TransformationRotate90);
    side.image.mirror(turn.testFlag(QImageIOHandler::TransformationMirror),
                      turn.testFlag(QImageIOHandler::TransformationFlip));
    return side;
}

// Takes on new bytes for one side, 0 for before and 1 for after. The decoded flag is set as soon
// as the bytes are taken on, not when the picture is ready, so a second call with the same bytes
// returns at once and leaves the work under way alone.
void ImageComparisonCanvas::decode(int index, const std::optional<QByteArray>& bytes) {
    Side& side = m_sides[size_t(index)];
    if (side.decoded && side.bytes == bytes) return;
    // The bytes count at once (sizes, delta); the picture follows when it is decoded.
    side = Side{.bytes = bytes, .decoded = true};
    forgetDrawing(index);
    if (!bytes) {
        m_decoding[size_t(index)].cancel();
        return;
    }
    m_decoding[size_t(index)].start(
        this,
        [bytes = *bytes, isSVG = m_isSVG, extension = m_fileExtension](const PreviewWorkStop& stop) {
            return decodedSide(bytes, isSVG, extension, stop);
        },
        [this, index](Side decoded) {
            // Replaces the whole side, bytes included; the comparison at the top of decode depends
            // on the result carrying the same bytes.
            m_sides[size_t(index)] = std::move(decoded);
            forgetDrawing(index);
            update();
        });
}

void ImageComparisonCanvas::setSides(const FileChange& file, const std::optional<QByteArray>& before,
                                     const std::optional<QByteArray>& after) {
    // The extension decides how bytes are read, so when it changes both flags are cleared;
    // otherwise bytes equal to the former ones would keep a picture decoded under the old format.
    if (file.fileExtension() != m_fileExtension) {
        m_isSVG = file.isSVG();
        m_fileExtension = file.fileExtension();
        m_sides[0].decoded = m_sides[1].decoded = false;
    }
    decode(0, before);
    decode(1, after);
    // A side gained or lost can change shownMode, and with it the height.
    updateGeometry();
    update();
}

void ImageComparisonCanvas::setMode(Mode mode) {
    m_mode = mode;
    updateGeometry();
    update();
}

void ImageComparisonCanvas::setBackdrop(Backdrop backdrop) {
    m_backdrop = backdrop;
    update();
}

void ImageComparisonCanvas::setOnionOpacity(qreal opacity) {
    m_onionOpacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

// Keeps the divider between 5 and 95 percent of the width, so a strip of either side stays in
// view. An unchanged value returns before the signal, which ends the round when a listener sets
// the position it was just told.
void ImageComparisonCanvas::setSwipePosition(qreal position) {
    const qreal clamped = std::clamp(position, 0.05, 0.95);
    if (clamped == m_swipePosition) return;
    m_swipePosition = clamped;
    update();
    emit swipePositionChanged(clamped);
}

// With one side missing there is nothing to blend, so cards are shown; m_mode keeps the choice and
// applies again once both sides are there.
Mode ImageComparisonCanvas::shownMode() const { return hasBothSides() ? m_mode : Mode::sideBySide; }

QString ImageComparisonCanvas::metadataText(int sideIndex) const {
    const Side& side = m_sides[size_t(sideIndex)];
    if (!side.bytes) return QStringLiteral("\u2014");
    const QString size = formattedByteCount(side.bytes->size());
    if (!side.image.isNull())
        return QStringLiteral("%1 \u00D7 %2 px \u00B7 %3").arg(side.shownSize().width()).arg(side.shownSize().height()).arg(size);
    if (m_isSVG) return QStringLiteral("SVG \u00B7 ") + size;
    return size;
}

// Tries the header's wordings from fullest to barest and returns the first that fits: the title
// with each shorter metadata text in turn, then the metadata without the title. At a width of 200,
// metadata 150 wide takes 158 with its gap and leaves 42, which is accepted if the shortened title
// needs no more.
ImageComparisonCanvas::CardHeaderTexts ImageComparisonCanvas::cardHeaderTexts(int sideIndex, qreal width) const {
    const QString title = sideIndex == 0 ? QStringLiteral("Previous (HEAD)") : QStringLiteral("Current");
    const Side& side = m_sides[size_t(sideIndex)];
    QStringList metas{metadataText(sideIndex)};
    if (side.bytes) {
        const QString size = formattedByteCount(side.bytes->size());
        if (!side.image.isNull())
            metas << QStringLiteral("%1 \u00D7 %2 \u00B7 %3").arg(side.shownSize().width()).arg(side.shownSize().height()).arg(size);
        // A raster side without a decoded picture already has the bare byte count as its first
        // wording.
        if (metas.last() != size) metas << size;
    }
    metas << QString();
    const QFontMetricsF titleMetrics(cardTitleFont());
    const QFontMetricsF metaMetrics(cardMetaFont());
    // The title keeps at least a few letters before the metadata gives way; then it goes first.
    const qreal shortestTitle = std::min(titleMetrics.horizontalAdvance(title), titleMetrics.horizontalAdvance(QStringLiteral("Prev\u2026")));
    for (const bool withTitle : {true, false}) {
        for (const QString& meta : metas) {
            const qreal metaWidth = meta.isEmpty() ? 0 : std::ceil(metaMetrics.horizontalAdvance(meta)) + metaGap;
            const qreal titleWidth = withTitle ? width - metaWidth : 0;
            if (metaWidth > width || (withTitle && titleWidth < shortestTitle)) continue;
            return {withTitle ? RowText::elided(title, titleMetrics, Qt::ElideRight, titleWidth) : QString(), meta};
        }
    }
    // Reached for a negative width, since a row with neither title nor metadata needs no room.
    return {};
}

std::optional<QString> ImageComparisonCanvas::sizeDelta() const {
    if (!hasBothSides()) return std::nullopt;
    // After minus Before, so growth is positive: from 1000 to 400 bytes gives -600, shown as a
    // minus sign and the count for 600. Equal sizes get the plus sign.
    const qint64 delta = qint64(m_sides[1].bytes->size()) - m_sides[0].bytes->size();
    return (delta >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + formattedByteCount(std::abs(delta));
}

std::optional<QString> ImageComparisonCanvas::sizeDeltaText() const {
    const auto delta = sizeDelta();
    return delta ? std::optional(QStringLiteral("Delta: ") + *delta) : std::nullopt;
}

// At a width of 800, 752 lie between the margins; the area takes 560 of them, starts at x = 120
// and is 392 high. Painting, the size hint and the mouse handling all use this rectangle, so the
// divider stays under the pointer.
QRectF ImageComparisonCanvas::blendArea() const {
    const qreal available = width() - 2 * outerPadding;
    const qreal areaWidth = std::min(available, blendMaxWidth);
    return QRectF((width() - areaWidth) / 2, outerPadding, areaWidth, blendHeight(areaWidth));
}

QSize ImageComparisonCanvas::sizeHint() const {
    const qreal available = std::max(width(), 560) - 2 * outerPadding;
    if (shownMode() == Mode::sideBySide) {
        // The card sums of paintEvent. A width of 1000 leaves 952 between the margins, cards of
        // 466 and previews of 442 by 331.5; header, gap, padding and margins bring that to 435.5,
        // rounded up to 436.
        const qreal cardWidth = (available - cardSpacing) / 2;
        const qreal height = cardPreviewHeight(cardWidth - 2 * cardPadding) + cardHeaderHeight + 10 + 2 * cardPadding;
        return QSize(560, int(std::ceil(height + 2 * outerPadding)));
    }
    return QSize(560, int(std::ceil(blendArea().height() + 10 + captionHeight + 2 * outerPadding)));
}

// Checkerboard tiles start at the area's top left corner and are not cut at its far edges: an area
// 100 wide gets nine columns reaching to 108, so callers clip to the area first.
void ImageComparisonCanvas::paintBackdrop(QPainter& painter, const QRectF& area) const {
    switch (m_backdrop) {
    case Backdrop::dark: painter.fillRect(area, QColor::fromRgbF(0.09f, 0.11f, 0.14f)); return;
    case Backdrop::light: painter.fillRect(area, QColor::fromRgbF(0.96f, 0.97f, 0.98f)); return;
    case Backdrop::checkerboard: break;
    }
    constexpr qreal tile = 12;
    const QColor primary = ForegroundStyle::primary(palette());
    const QColor even = KelvoTheme::withOpacity(primary, 0.04), odd = KelvoTheme::withOpacity(primary, 0.09);
    for (int row = 0; row * tile < area.height(); ++row)
        for (int column = 0; column * tile < area.width(); ++column)
            painter.fillRect(QRectF(area.left() + column * tile, area.top() + row * tile, tile, tile),
                             (row + column) % 2 ? odd : even);
}

// Paints one side centred in the padded area, or nothing if it has no picture. A raster picture is
// shrunk to fit but not enlarged: in a space of 400 by 300, 800 by 400 becomes 400 by 200 and 100
// by 50 stays as it is. The caller's opacity and clip apply, which the blend modes build on.
void ImageComparisonCanvas::paintMedia(QPainter& painter, int sideIndex, const QRectF& area, qreal padding) {
    const Side& side = m_sides[size_t(sideIndex)];
    const QRectF inner = area.adjusted(padding, padding, -padding, -padding);
    const auto centred = [&inner](const QSizeF& size) {
        return QRectF(inner.center().x() - size.width() / 2, inner.center().y() - size.height() / 2, size.width(),
                      size.height());
    };
    if (side.hasSVGText) {
        if (side.svg.isValid()) paintDrawing(painter, sideIndex, centred(side.svg.shownSize(inner.size())));
    } else if (!side.image.isNull()) {
        const QSizeF shown = side.shownSize();
        QSizeF size = shown;
        size.scale(inner.size(), Qt::KeepAspectRatio);
        if (shown.width() <= inner.width() && shown.height() <= inner.height()) size = shown;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target = centred(size);
        if (side.turnsQuarter) {
            painter.translate(target.center());
            painter.rotate(90);
            // In the turned coordinates width and height change places: a target 300 wide and 400
            // high is drawn as a rectangle of 400 by 300 about its centre, which the rotation
            // stands upright.
            painter.drawImage(QRectF(-target.height() / 2, -target.width() / 2, target.height(), target.width()),
                              side.image);
        } else {
            painter.drawImage(target, side.image);
        }
        painter.restore();
    }
}

// Rendering is started as separate work and painted when it arrives, with the last finished image
// stretched to the target until then. The size is in device pixels: a target of 200 by 100 at a
// ratio of 2 asks for 400 by 200.
void ImageComparisonCanvas::paintDrawing(QPainter& painter, int sideIndex, const QRectF& target) {
    RenderedDrawing& drawing = m_drawings[size_t(sideIndex)];
    const QSize pixels = (target.size() * devicePixelRatioF()).toSize();
    if (pixels.isEmpty()) return;
    // Records the request, not the result. Without it each repaint, including the one that follows
    // a finished rendering, would ask for the same image again.
    if (pixels != drawing.askedPixels) {
        drawing.askedPixels = pixels;
        m_rendering[size_t(sideIndex)].start(
            this, [svg = m_sides[size_t(sideIndex)].svg, pixels] { return svg.rendered(pixels); },
            [this, sideIndex](QImage image) {
                m_drawings[size_t(sideIndex)].image = std::move(image);
                update();
            });
    }
    if (drawing.image.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, drawing.image);
    painter.restore();
}

// Also clears askedPixels, so the next paint asks for a rendering even at the size asked for
// before.
void ImageComparisonCanvas::forgetDrawing(int sideIndex) {
    m_rendering[size_t(sideIndex)].cancel();
    m_drawings[size_t(sideIndex)] = {};
}

void ImageComparisonCanvas::paintCard(QPainter& painter, const QRectF& card, int sideIndex) {
    const QPalette& palette = this->palette();
    const bool before = sideIndex == 0;
    const QColor tint = StandardColors::color(before ? StandardColors::Name::red : StandardColors::Name::green, palette);
    ShapePainting::fillAndStrokeInside(painter, card, 12, palette.color(QPalette::Window),
                                       KelvoTheme::withOpacity(tint, 0.28), 1);
    const QRectF content = card.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);

    // Header: badge, title, and the meta text at the right.
    const QString badge = before ? QStringLiteral("Before") : QStringLiteral("After");
    const QFont badgeFont = DesignFonts::system(10.5, QFont::DemiBold);
    const qreal badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 14;
    const QRectF badgeRect(content.left(), content.top() + 2, badgeWidth, cardHeaderHeight - 4);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor badgeFill = KelvoTheme::withOpacity(tint, 0.14);
    ShapePainting::fillCapsule(painter, badgeRect, badgeFill);
    painter.setFont(badgeFont);
    painter.setPen(ForegroundStyle::signal(tint, palette, badgeFill));
    painter.drawText(badgeRect, Qt::AlignCenter, badge);
    const qreal titleLeft = badgeRect.right() + 8;
    // Title and metadata are drawn into one rectangle from opposite ends, and the choice of
    // wordings keeps them from overlapping.
    const CardHeaderTexts texts = cardHeaderTexts(sideIndex, content.right() - titleLeft);
    painter.setFont(cardTitleFont());
    painter.setPen(ForegroundStyle::primary(palette));
    painter.drawText(QRectF(titleLeft, content.top(), content.right() - titleLeft, cardHeaderHeight),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, texts.title);
    // Small code-like text whose strokes are a pixel thin. The dash of a side with no file is a lone
    // stroke that falls across two rows of pixels and shows in neither: it is drawn bold, which a
    // fixed-pitch font draws as wide.
    QFont metaFont = cardMetaFont();
    if (!m_sides[size_t(sideIndex)].bytes) metaFont.setWeight(QFont::Bold);
    painter.setFont(metaFont);
    painter.setPen(TextContrast::readable(ForegroundStyle::secondary(palette), palette.color(QPalette::Window),
                                          TextContrast::targetForSmallText));
    painter.drawText(QRectF(titleLeft, content.top(), content.right() - titleLeft, cardHeaderHeight),
                     Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine, texts.meta);

    const QRectF preview(content.left(), content.top() + cardHeaderHeight + 10, content.width(),
                         cardPreviewHeight(content.width()));
    painter.save();
    clipRounded(painter, preview, 10);
    paintBackdrop(painter, preview);
    // While the decoding is waited for, the backdrop stays bare, so a message does not flash up
    // before the picture.
    const Side& side = m_sides[size_t(sideIndex)];
    if (side.hasMedia()) {
        paintMedia(painter, sideIndex, preview, 14);
    } else if (!m_decoding[size_t(sideIndex)].isWaiting()) {
        const QString emptyTitle = side.isTooLarge ? QStringLiteral("Too Large to Preview")
                                   : before       ? QStringLiteral("New ") + (m_isSVG ? "SVG" : "Image")
                                                  : QStringLiteral("Deleted");
        const QString symbol = side.isTooLarge ? QStringLiteral("photo")
                               : before        ? QStringLiteral("photo.badge.plus")
                                               : QStringLiteral("trash");
        const QPixmap icon = symbolPixmap(symbol,
                                          QSizeF(28, 28), KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.3),
                                          devicePixelRatioF());
        const QPointF center = preview.center();
        painter.drawPixmap(QPointF(center.x() - 14, center.y() - 26), icon);
        painter.setFont(DesignFonts::system(12));
        painter.setPen(ForegroundStyle::secondary(palette));
        painter.drawText(QRectF(preview.left(), center.y() + 8, preview.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                         emptyTitle);
    }
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Mid), 0.75));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width so the whole stroke lies within the preview's edge.
    painter.drawRoundedRect(preview.adjusted(0.375, 0.375, -0.375, -0.375), 10, 10);
}

void ImageComparisonCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& palette = this->palette();
    const Mode mode = shownMode();
    if (mode == Mode::sideBySide) {
        const qreal cardWidth = (width() - 2 * outerPadding - cardSpacing) / 2;
        const qreal cardHeight = cardPreviewHeight(cardWidth - 2 * cardPadding) + cardHeaderHeight + 10 + 2 * cardPadding;
        paintCard(painter, QRectF(outerPadding, outerPadding, cardWidth, cardHeight), 0);
        paintCard(painter, QRectF(outerPadding + cardWidth + cardSpacing, outerPadding, cardWidth, cardHeight), 1);
        return;
    }
    const QRectF area = blendArea();
    painter.save();
    clipRounded(painter, area, 12);
    paintBackdrop(painter, area);
    QString caption;
    if (mode == Mode::onionSkin) {
        // An opacity of 0.3 paints Before at 0.7 and then After over it at 0.3.
        painter.setOpacity(1 - m_onionOpacity);
        paintMedia(painter, 0, area, 16);
        painter.setOpacity(m_onionOpacity);
        paintMedia(painter, 1, area, 16);
        painter.setOpacity(1);
        caption = QStringLiteral("Blending: %1% Before / %2% After")
                      .arg(int((1 - m_onionOpacity) * 100))
                      .arg(int(m_onionOpacity * 100));
    } else {
        const qreal x = area.left() + area.width() * m_swipePosition;
        // After is painted over the whole area, then Before on top of it as far as the divider.
        paintMedia(painter, 1, area, 16);
        painter.save();
        // Intersecting keeps the rounded corners; replacing the clip would let Before paint into
        // them.
        painter.setClipRect(QRectF(area.left(), area.top(), x - area.left(), area.height()), Qt::IntersectClip);
        paintMedia(painter, 0, area, 16);
        painter.restore();
        const QColor accent = StandardColors::accent(palette);
        painter.fillRect(QRectF(x - 1, area.top(), 2, area.height()), accent);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF handle(x - 12, area.center().y() - 12, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        painter.drawEllipse(handle.adjusted(-2, -1, 2, 3));
        painter.setBrush(accent);
        painter.drawEllipse(handle);
        painter.drawPixmap(handle.center() - QPointF(6, 6),
                           symbolPixmap(QStringLiteral("arrow.left.and.right"), QSizeF(12, 12), Qt::white,
                                        devicePixelRatioF()));
        caption = QStringLiteral("Drag horizontally to wipe between Before (left) and After (right)");
    }
    // Lifts the clip to the area, since the caption lies below it.
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.setFont(mode == Mode::onionSkin ? DesignFonts::monospaced(11) : DesignFonts::system(11));
    painter.setPen(ForegroundStyle::secondary(palette));
    painter.drawText(QRectF(0, area.bottom() + 10, width(), captionHeight - 10), Qt::AlignHCenter | Qt::AlignTop, caption);
}

// Turns a pointer position into a share of the area: x = 260 with an area starting at 120 and 560
// wide gives 140 / 560 = 0.25. Under a width of 1 the division is left out, and setSwipePosition
// limits whatever comes.
void ImageComparisonCanvas::dragSwipe(qreal x) {
    const QRectF area = blendArea();
    const qreal relative = x - area.left();
    setSwipePosition(area.width() >= 1 ? relative / area.width() : relative);
}

void ImageComparisonCanvas::mousePressEvent(QMouseEvent* event) {
    if (shownMode() == Mode::swipe && blendArea().contains(event->position())) dragSwipe(event->position().x());
}

// Not limited to the area, so a drag may run past its edge and back; the divider then waits at its
// limit.
void ImageComparisonCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (shownMode() == Mode::swipe && event->buttons().testFlag(Qt::LeftButton)) dragSwipe(event->position().x());
}
