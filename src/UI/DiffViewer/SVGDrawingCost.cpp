#include "UI/DiffViewer/SVGDrawingCost.h"

#include "UI/DiffViewer/PreviewBudget.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// What QtSvg takes, in units of about 10 µs, measured in a release build: a shape or group about one (up
// to three for one that fills the whole drawing, which is not told apart); laying a text element out about
// twelve and each of its letters about four more (a letter filling the drawing took 150 µs); each point of
// a path about one, of a polyline or polygon about five (their outlines are stroked as one, and long ones
// took 30 to 50 µs a point); and matching one style rule against one element about a fiftieth.
constexpr qint64 elementUnits = 1;
constexpr qint64 textElementUnits = 12;
constexpr qint64 letterUnits = 4;
constexpr qint64 pathPointUnits = 1;
constexpr qint64 linePointUnits = 5;
constexpr qint64 ruleMatchesPerUnit = 50;

bool holdsText(QStringView element) {
    return element == u"text" || element == u"tspan" || element == u"textPath" || element == u"tref" ||
           element == u"textArea";
}

// The points a list of coordinates gives: two numbers each.
qint64 points(QStringView coordinates) {
    qint64 numbers = 0;
    bool inNumber = false;
    for (const QChar c : coordinates) {
        const bool isSeparator = c.isSpace() || c == u',' || c.isLetter();
        if (!isSeparator && !inNumber) ++numbers;
        inNumber = !isSeparator;
    }
    return (numbers + 1) / 2;
}

class DrawingCost {
public:
    DrawingCost(const QByteArray& svg, qint64 limit) : m_pastLimit(limit + 1) {
        QXmlStreamReader reader(svg);
        QList<qsizetype> open;
        int textDepth = 0, styleDepth = 0;
        qint64 rules = 0;
        m_unitsBefore.append(0);
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const qsizetype index = m_subtreeEnds.size();
                open.append(index);
                m_subtreeEnds.append(index + 1);
                const QStringView name = reader.name();
                const QXmlStreamAttributes attributes = reader.attributes();
                qint64 units = elementUnits;
                if (holdsText(name)) {
                    units += textElementUnits;
                    ++textDepth;
                }
                if (name == u"style") ++styleDepth;
                if (name == u"polyline" || name == u"polygon")
                    units += points(attributes.value(QLatin1StringView("points"))) * linePointUnits;
                if (name == u"path") units += points(attributes.value(QLatin1StringView("d"))) * pathPointUnits;
                m_unitsBefore.append(m_unitsBefore.last() + units);
                const QString id = attributes.value(QLatin1StringView("id")).toString();
                if (!id.isEmpty() && !m_elementsByID.contains(id)) m_elementsByID.insert(id, index);
                if (name == u"use")
                    for (const QXmlStreamAttribute& attribute : attributes)
                        if (attribute.name() == u"href" && attribute.value().trimmed().startsWith(u'#'))
                            m_uses.append({index, attribute.value().trimmed().sliced(1).toString()});
            } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
                m_subtreeEnds[open.takeLast()] = m_subtreeEnds.size();
                if (holdsText(reader.name())) --textDepth;
                if (reader.name() == u"style") --styleDepth;
            } else if (token == QXmlStreamReader::Characters) {
                // Letters belong to the innermost element open, which is the last one that began or one that
                // holds it: either way the element whose text is laid out.
                if (textDepth > 0 && !open.isEmpty()) m_unitsBefore.last() += reader.text().size() * letterUnits;
                if (styleDepth > 0) rules += reader.text().count(u'{');
            }
            // Uses only add to what the elements cost by themselves.
            if (m_unitsBefore.last() > limit) {
                m_isPastLimit = true;
                return;
            }
        }
        m_ruleUnits = std::min(m_pastLimit, rules * m_subtreeEnds.size() / ruleMatchesPerUnit);
    }

    qint64 total() {
        if (m_isPastLimit) return m_pastLimit;
        if (m_subtreeEnds.isEmpty()) return 0;
        return std::min(m_pastLimit, cost(0, 0) + m_ruleUnits);
    }

private:
    struct Use {
        qsizetype element;
        QString target;
    };

    // What drawing element `index` costs; past the limit, the limit plus one.
    qint64 cost(qsizetype index, int chain) {
        if (const auto known = m_costs.constFind(index); known != m_costs.cend()) return *known;
        if (m_inProgress.contains(index) || chain > PreviewBudget::drawingNesting) return m_pastLimit;
        m_inProgress.insert(index);
        const qsizetype end = m_subtreeEnds[index];
        qint64 total = m_unitsBefore[end] - m_unitsBefore[index];
        const auto first = std::lower_bound(m_uses.cbegin(), m_uses.cend(), index,
                                            [](const Use& use, qsizetype at) { return use.element < at; });
        for (auto use = first; use != m_uses.cend() && use->element < end && total < m_pastLimit; ++use)
            if (const auto target = m_elementsByID.constFind(use->target); target != m_elementsByID.cend())
                total += cost(*target, chain + 1);
        m_inProgress.remove(index);
        total = std::min(total, m_pastLimit);
        m_costs.insert(index, total);
        return total;
    }

    qint64 m_pastLimit;
    bool m_isPastLimit = false;
    QList<qsizetype> m_subtreeEnds;  // by element, in document order: the index after its last descendant
    QList<qint64> m_unitsBefore;     // by element, the units of all elements before it; one more at the end
    qint64 m_ruleUnits = 0;
    QHash<QString, qsizetype> m_elementsByID;
    QList<Use> m_uses;  // in document order
    QHash<qsizetype, qint64> m_costs;
    QSet<qsizetype> m_inProgress;
};

}  // namespace

qint64 svgDrawingCost(const QByteArray& svg, qint64 limit) { return DrawingCost(svg, limit).total(); }
