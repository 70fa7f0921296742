#pragma once

#include <QString>
#include <QWidget>

class ElidedLabel;
class LineLimitedLabel;
class SymbolView;

// The empty state of a pane: a large symbol over a title and a description, centred on the text background.
class ContentUnavailableView final : public QWidget {
    Q_OBJECT
public:
    ContentUnavailableView(const QString& title, const QString& symbolName, const QString& description,
                           QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    void setContent(const QString& title, const QString& symbolName, const QString& description);
    // Puts `action` (a button) under the description, centred.
    void addAction(QWidget* action);

protected:
    // The wrapped description gets the height its lines need at the width it is given, so no line is
    // clipped in a narrow pane.
    void resizeEvent(QResizeEvent* event) override;

    // Any width: the description follows the width the pane is given.
    QSize minimumSizeHint() const override;

private:
    // Gives the wrapped description the width it may take and the height its lines need at that width.
    void fitDescription();

    SymbolView* m_symbol;
    ElidedLabel* m_title;
    LineLimitedLabel* m_description;
};
