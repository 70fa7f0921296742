#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>

// One system symbol drawn in a colour taken from the widget's palette when it paints, so it follows a
// change between the light and the dark appearance.
class SymbolView final : public QWidget {
public:
    using ColorRole = std::function<QColor(const QPalette&)>;

    SymbolView(QString symbolName, int pointSize, ColorRole color, QWidget* parent = nullptr);

    void setSymbolName(const QString& symbolName);
    void setColorRole(ColorRole color);
    const QString& symbolName() const { return m_symbolName; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    int m_pointSize;
    ColorRole m_color;
};
