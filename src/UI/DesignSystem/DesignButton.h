#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

#include <optional>

// A compact push button drawn by the design system: a prominent one is filled with its tint (the accent
// colour without one, darkened where its white text would not read) and has white text; a bordered one has
// a faint fill and a hairline border, its text in its tint (darkened or lightened as reading it takes) or,
// without one, in the primary text colour. An optional symbol leads the text. A menu set with
// setMenu() opens on click as with any push button.
class DesignButton final : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { prominent, bordered };

    DesignButton(const QString& text, Kind kind, QWidget* parent = nullptr);

    void setTint(const std::optional<QColor>& tint);
    void setSymbol(const QString& symbolName);
    void setTextFont(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill() const;
    QColor foreground() const;

    Kind m_kind;
    std::optional<QColor> m_tint;
    QString m_symbolName;
    QFont m_textFont;
};
