#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class GiveWayLadder;
class ImageComparisonCanvas;
class QLabel;
class QSlider;
class SegmentedControl;

// The before/after comparison of a changed image or SVG file: two cards side by side, an onion skin that
// blends the two, or a swipe that wipes between them, over a checkerboard, dark or light backdrop, with
// each side's size and the change in bytes. Read-only. Each side is decoded once per change of its bytes,
// off the main thread and within the preview's budget; a side that does not decode shows as missing, one
// beyond the budget says it is too large to preview. A narrow top bar gives way in this order: the size
// change without its "Delta:" label, the pickers as symbols, shorter sliders, then no size change.
class VisualImageDiffView final : public QWidget {
    Q_OBJECT
public:
    enum class CompareMode { sideBySide, onionSkin, swipe };
    enum class Backdrop { checkerboard, dark, light };
    static QString rawValue(CompareMode mode);  // "Side-by-Side", "Onion Skin", "Swipe"
    static QString rawValue(Backdrop backdrop); // "Grid", "Dark", "Light"

    explicit VisualImageDiffView(QWidget* parent = nullptr);

    // Another file (another id) returns to side by side with the blend and the divider in the middle; the
    // backdrop stays.
    void setImages(const FileChange& file, const std::optional<QByteArray>& before,
                   const std::optional<QByteArray>& after);

    CompareMode compareMode() const;
    Backdrop backdrop() const;
    qreal onionOpacity() const;
    qreal swipePosition() const;
    void setCompareMode(CompareMode mode);
    void setSwipePosition(qreal position);
    const ImageComparisonCanvas& canvas() const { return *m_canvas; }

private:
    void followControls();

    std::optional<QUuid> m_fileID;
    SegmentedControl* m_compareMode;
    QWidget* m_onionGroup;
    QSlider* m_onionSlider;
    QWidget* m_swipeGroup;
    QSlider* m_swipeSlider;
    QLabel* m_delta;
    SegmentedControl* m_backdrop;
    ImageComparisonCanvas* m_canvas;
    bool m_deltaShortened = false;
    bool m_deltaDropped = false;
    GiveWayLadder* m_ladder;
};

// "12.3 kB": a byte count in decimal units, as the meta and delta texts show it.
QString formattedByteCount(qint64 bytes);
