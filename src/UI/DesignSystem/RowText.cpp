#include "UI/DesignSystem/RowText.h"

#include "Core/GitEngine/TextViewRows.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace RowText {

namespace {

constexpr QChar ellipsis(0x2026);

// Characters past the ones the width holds: the ellipsis and a few that overlap the edge.
constexpr qsizetype margin = 8;

// The narrowest advance a character of the font is taken to have; never below one pixel, so that a
// text of characters that take no width is bounded too.
qreal narrowestAdvance(const QFontMetricsF& metrics) {
    static constexpr char16_t narrow[] = u" !'(),-.:;I[]fijlrt|\u2009";
    qreal narrowest = metrics.averageCharWidth();
    for (const char16_t character : narrow)
        if (character) narrowest = std::min(narrowest, metrics.horizontalAdvance(QChar(character)));
    return std::max<qreal>(1, narrowest);
}

class NarrowestAdvances;
NarrowestAdvances& narrowestAdvances();

// Every row of a paint asks for the narrowest advance of the same few fonts, and finding it looks up a score
// of glyphs: it is kept for the fonts asked about last. Metrics are equal only when they share one font's
// data, which the kept metrics hold on to, so no other font can take its place while it is kept. A change
// of the installed fonts may give any font other glyphs, and forgets them all; so does the application's
// end, before the fonts behind the kept metrics go.
class NarrowestAdvances {
public:
    qreal of(const QFontMetricsF& metrics) {
        const std::lock_guard lock(m_mutex);
        watchFonts();
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                       [&](const Kept& entry) { return entry.metrics == metrics; });
        if (kept != m_kept.end()) {
            // The font asked about goes last, so a row's own font outlasts a run of fonts asked about once.
            std::rotate(kept, kept + 1, m_kept.end());
            return m_kept.back().advance;
        }
        const qreal advance = narrowestAdvance(metrics);
        if (m_kept.size() == keptFonts) m_kept.erase(m_kept.begin());
        m_kept.push_back({metrics, advance});
        return advance;
    }

    void forget() {
        const std::lock_guard lock(m_mutex);
        m_kept.clear();
    }

    void forgetApplication() {
        const std::lock_guard lock(m_mutex);
        m_kept.clear();
        m_watched = nullptr;
    }

private:
    struct Kept {
        QFontMetricsF metrics;
        qreal advance;
    };
    static constexpr std::size_t keptFonts = 8;

    void watchFonts() {
        if (m_watched == qGuiApp || !qGuiApp) return;
        m_watched = qGuiApp;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [this] { forget(); });
        qAddPostRoutine([] { narrowestAdvances().forgetApplication(); });
    }

    std::mutex m_mutex;
    std::vector<Kept> m_kept;
    const QGuiApplication* m_watched = nullptr;
};

NarrowestAdvances& narrowestAdvances() {
    static NarrowestAdvances advances;
    return advances;
}

// The first `length` UTF-16 units of `text`, not ending inside a surrogate pair.
QStringView head(QStringView text, qsizetype length) {
    QStringView kept = text.first(length);
    if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    return kept;
}

// The last `length` UTF-16 units of `text`, not starting inside a surrogate pair.
QStringView tail(QStringView text, qsizetype length) {
    QStringView kept = text.last(length);
    if (!kept.isEmpty() && kept.front().isLowSurrogate()) kept = kept.sliced(1);
    return kept;
}

// The window of `text`, its characters as they are.
QString windowOf(QStringView text, qsizetype room, Qt::TextElideMode elide) {
    switch (elide) {
    case Qt::ElideLeft:
        if (text.size() <= room) return text.toString();
        return ellipsis + tail(text, room).toString();
    case Qt::ElideMiddle:
        if (text.size() <= 2 * room) return text.toString();
        return head(text, room).toString() + ellipsis + tail(text, room).toString();
    case Qt::ElideNone:
        return head(text, std::min(text.size(), room)).toString();
    case Qt::ElideRight:
        break;
    }
    if (text.size() <= room) return text.toString();
    return head(text, room).toString() + ellipsis;
}

}  // namespace

qsizetype capacity(const QFontMetricsF& metrics, qreal width) {
    if (!(width > 0)) return margin;
    return qsizetype(std::ceil(std::min<qreal>(width, 1e6) / narrowestAdvances().of(metrics))) + margin;
}

QString window(QStringView text, const QFontMetricsF& metrics, qreal width, Qt::TextElideMode elide) {
    return TextViewRows::withOnlyLineFeedBreaks(windowOf(text, capacity(metrics, width), elide));
}

qreal fittedWidth(QStringView text, const QFontMetricsF& metrics, qreal room) {
    return std::min(std::ceil(metrics.horizontalAdvance(window(text, metrics, room, Qt::ElideNone))), room);
}

QString elided(QStringView text, const QFontMetrics& metrics, Qt::TextElideMode elide, int width) {
    return metrics.elidedText(window(text, QFontMetricsF(metrics), width, elide), elide, width);
}

QString elided(QStringView text, const QFontMetricsF& metrics, Qt::TextElideMode elide, qreal width) {
    return metrics.elidedText(window(text, metrics, width, elide), elide, width);
}

}  // namespace RowText
