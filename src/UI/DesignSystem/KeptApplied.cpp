/*
 * Runs a callback at once and again on chosen events, from an event filter object parented to the
 * owner, so that it goes when the owner does.
 */
#include "UI/DesignSystem/KeptApplied.h"

#include <QList>
#include <QObject>

#include <utility>

namespace {

class Keeper final : public QObject {
public:
    Keeper(QObject& watched, QList<QEvent::Type> events, std::function<void()> apply, QObject& owner)
        : QObject(&owner), m_watched(watched), m_events(std::move(events)), m_apply(std::move(apply)) {
        watched.installEventFilter(this);
        m_apply();
    }

protected:
    // The callback runs before the watched object handles the event itself; the base class then
    // returns false, so the event still reaches it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_watched && m_events.contains(event->type())) m_apply();
        return QObject::eventFilter(watched, event);
    }

private:
    QObject& m_watched;
    QList<QEvent::Type> m_events;
    std::function<void()> m_apply;
};

}  // namespace

void keepApplied(QObject& watched, std::initializer_list<QEvent::Type> events, std::function<void()> apply,
                 QObject* owner) {
    new Keeper(watched, QList<QEvent::Type>(events), std::move(apply), owner ? *owner : watched);
}
