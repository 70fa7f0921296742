#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "Core/Models/WorkingCopyModels.h"

class QPainter;

// The one-letter badge of a file's status ("M", "A", "D", "R", "?", "!") in the changed-file lists. On an
// accent-coloured background, such as a selected row, it is drawn in white. Lists paint it through paint()
// from their delegates; the widget is for places that show a single file.
class FileStatusBadge final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize badgeSize{17, 17};

    struct Colors {
        QColor letter;
        QColor fill;
        QColor border;
        bool operator==(const Colors&) const = default;
    };

    explicit FileStatusBadge(FileStatus status, bool onAccent = false, QWidget* parent = nullptr);

    FileStatus status() const { return m_status; }
    void setStatus(FileStatus status);
    bool onAccent() const { return m_onAccent; }
    void setOnAccent(bool onAccent);

    QSize sizeHint() const override { return badgeSize; }

    static Colors colors(FileStatus status, bool onAccent, const QPalette& palette);
    // The colours as painted over `ground` (the opaque colour under the badge: the list, a selected row's
    // tint, the accent): the letter as dark or light as reading it on the fill takes. On the accent the
    // letter stays white and the fill deepens instead, as a prominent button's does.
    static Colors paintedColors(FileStatus status, bool onAccent, const QPalette& palette, const QColor& ground);
    // Draws the badge at badgeSize, centred in `rect`, over `ground`.
    static void paint(QPainter& painter, const QRectF& rect, FileStatus status, bool onAccent, const QPalette& palette,
                      const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateAccessibleName();

    FileStatus m_status;
    bool m_onAccent;
};
