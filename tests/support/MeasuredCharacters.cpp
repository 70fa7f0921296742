#include "support/MeasuredCharacters.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> counters{0};
std::atomic<qsizetype> measuredTotal{0};
std::atomic<qsizetype> measuredLongest{0};

void count(qsizetype characters) {
    if (counters.load() == 0) return;
    measuredTotal += characters;
    qsizetype longest = measuredLongest.load();
    // A failed exchange reloads longest with the value now stored, so the loop also ends when
    // another thread has stored a larger one.
    while (characters > longest && !measuredLongest.compare_exchange_weak(longest, characters)) {}
}

// Qt's own definition of the function this binary stands in for.
template <typename Function>
Function qtDefinition(const char* mangledName) {
    static_assert(sizeof(Function) == sizeof(void*));
    void* symbol = dlvsym(RTLD_NEXT, mangledName, "Qt_6");
    if (!symbol) symbol = dlsym(RTLD_NEXT, mangledName);
    Q_ASSERT(symbol);
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

// The tallies are shared, so a counter made while another lives restarts the sums of both.
MeasuredCharacters::MeasuredCharacters() {
    measuredTotal = 0;
    measuredLongest = 0;
    ++counters;
}

MeasuredCharacters::~MeasuredCharacters() { --counters; }

qsizetype MeasuredCharacters::total() const { return measuredTotal.load(); }

qsizetype MeasuredCharacters::longest() const { return measuredLongest.load(); }

// The stand-ins: each counts its text and calls Qt's definition (the object comes first, as in a member call).

QString QFontMetrics::elidedText(const QString& text, Qt::TextElideMode mode, int width, int flags) const {
    using Real = QString (*)(const QFontMetrics*, const QString&, Qt::TextElideMode, int, int);
    static const Real real = qtDefinition<Real>("_ZNK12QFontMetrics10elidedTextERK7QStringN2Qt13TextElideModeEii");
    count(text.size());
    return real(this, text, mode, width, flags);
}

QString QFontMetricsF::elidedText(const QString& text, Qt::TextElideMode mode, qreal width, int flags) const {
    using Real = QString (*)(const QFontMetricsF*, const QString&, Qt::TextElideMode, qreal, int);
    static const Real real = qtDefinition<Real>("_ZNK13QFontMetricsF10elidedTextERK7QStringN2Qt13TextElideModeEdi");
    count(text.size());
    return real(this, text, mode, width, flags);
}

int QFontMetrics::horizontalAdvance(const QString& text, int length) const {
    using Real = int (*)(const QFontMetrics*, const QString&, int);
    static const Real real = qtDefinition<Real>("_ZNK12QFontMetrics17horizontalAdvanceERK7QStringi");
    // A negative length means the whole text: of 5 characters, -1 and 9 both count 5, and 3 counts
    // 3.
    count(length < 0 ? text.size() : std::min<qsizetype>(length, text.size()));
    return real(this, text, length);
}

qreal QFontMetricsF::horizontalAdvance(const QString& text, int length) const {
    using Real = qreal (*)(const QFontMetricsF*, const QString&, int);
    static const Real real = qtDefinition<Real>("_ZNK13QFontMetricsF17horizontalAdvanceERK7QStringi");
    count(length < 0 ? text.size() : std::min<qsizetype>(length, text.size()));
    return real(this, text, length);
}
