#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The empty state of a pane: a large muted symbol, a title and a line of description, centred in all the
// space the pane gives it. Texts are shown as plain text.
class ContentUnavailableView final : public QWidget {
    Q_OBJECT
public:
    ContentUnavailableView(const QString& symbolName, const QString& title, const QString& description,
                           QWidget* parent = nullptr);

    QString title() const;
    QString description() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSymbol();

    QString m_symbolName;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
};
