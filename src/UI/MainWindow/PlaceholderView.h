#pragma once

#include <QString>
#include <QWidget>

class LineLimitedLabel;
class QLabel;

// Stands in a slot of the main window for a view that does not exist yet: a centred label naming the view,
// and under it what the view was given (a title, a file), so the wiring can be seen and tested. The
// object name is the view's name.
class PlaceholderView final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderView(const QString& viewName, const QString& input = {}, QWidget* parent = nullptr);

    QString viewName() const;
    QString input() const;
    void setInput(const QString& input);

protected:
    // A dashed outline, so the slot's extent can be seen.
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_nameLabel;
    LineLimitedLabel* m_inputLabel;
};
