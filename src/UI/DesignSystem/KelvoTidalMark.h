#pragma once

#include <QWidget>

// The brand mark as a widget of `markSize` × `markSize`. The monochrome form draws in the widget's
// foreground colour, so it follows a selected row or a dark appearance through the palette.
class KelvoTidalMark final : public QWidget {
    Q_OBJECT
public:
    explicit KelvoTidalMark(qreal markSize = 22, bool monochrome = false, QWidget* parent = nullptr);

    qreal markSize() const { return m_markSize; }
    bool isMonochrome() const { return m_monochrome; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_markSize;
    bool m_monochrome;
};
