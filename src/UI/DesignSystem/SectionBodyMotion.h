#pragma once

#include "UI/DesignSystem/Spring.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QPainter;
class QRect;
class SpringAnimation;

// The sections of a painted list opening and closing along a spring. A moving section's body is cut at a
// fraction of its full height, from its top down, so its lines come and go as one block and what follows
// moves up or down with the cut; the body fades with the same fraction. The list keeps a closing body's
// lines until its section comes to rest, and asks here how much of each line shows.
class SectionBodyMotion final : public QObject {
    Q_OBJECT
public:
    explicit SectionBodyMotion(const Spring& spring, QObject* parent = nullptr);

    // Opens or closes the section `key`, from where it stands.
    void setOpen(const QString& key, bool open);
    // How much of the section's body shows while it moves (0 closed, 1 open); none while it rests.
    std::optional<double> fraction(const QString& key) const;
    bool isMoving(const QString& key) const { return m_moving.contains(key); }

    // The height that shows of a body line `lineHeight` tall whose top is `lineTop` below the top of a
    // body `bodyHeight` tall, when `fraction` of the body shows.
    static double visibleHeight(double fraction, double lineTop, double lineHeight, double bodyHeight);
    // Prepares `painter` to paint a body line of its full height into the part `item` that shows: clipped
    // to it and faded by `fraction`. Answers the full line's rectangle to paint into.
    static QRect beginPaintingLine(QPainter& painter, const QRect& item, int lineHeight, double fraction);

signals:
    // A moving section's fraction changed: the list lays its lines out again.
    void moved();
    // The section came to rest, open or closed: a closed body's lines can go.
    void settled(const QString& key);

private:
    Spring m_spring;
    QHash<QString, SpringAnimation*> m_moving;
};
