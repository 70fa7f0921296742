#include "UI/DesignSystem/GiveWayLadder.h"

#include <QEvent>

#include <algorithm>
#include <QLayout>
#include <QWidget>

GiveWayLadder::GiveWayLadder(QWidget& row, QList<Step> steps) : QObject(&row), m_row(row), m_steps(std::move(steps)) {
    m_row.installEventFilter(this);
    refit();
}

bool GiveWayLadder::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_row || m_measuring) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize: fit(); break;
    // Widgets measure themselves anew once the style and font they are shown in are known.
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange: refit(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

int GiveWayLadder::neededWidth() const {
    // Nested rows measure what their children need now, not what they needed before the step: layouts keep
    // what each widget needed until the widget says it changed.
    for (QWidget* widget : m_row.findChildren<QWidget*>()) {
        if (!widget->isWindow()) widget->updateGeometry();
    }
    for (QLayout* layout : m_row.findChildren<QLayout*>()) layout->invalidate();
    QLayout* layout = m_row.layout();
    return layout ? layout->totalMinimumSize().width() : m_row.minimumSizeHint().width();
}

void GiveWayLadder::take(int count) {
    for (int index = std::min(count, m_taken); index < std::max(count, m_taken); ++index) m_steps[index](index < count);
    m_taken = count;
}

void GiveWayLadder::refit() {
    m_measuring = true;
    const int chosen = m_taken;
    m_neededWidths.clear();
    for (int count = 0; count <= m_steps.size(); ++count) {
        take(count);
        m_neededWidths << neededWidth();
    }
    take(chosen);
    m_row.setMinimumWidth(m_neededWidths.last());
    m_measuring = false;
    fit(/*mayMeasureAgain*/ false);
}

void GiveWayLadder::fit(bool mayMeasureAgain) {
    int count = 0;
    while (count < m_steps.size() && m_neededWidths[count] > m_row.width()) ++count;
    if (count != m_taken) take(count);
    // What the row holds may have measured itself anew since (a font, a style): measure again.
    if (neededWidth() > m_row.width() && mayMeasureAgain && count < m_steps.size()) {
        refit();
        return;
    }
    if (QLayout* layout = m_row.layout()) layout->activate();
}
