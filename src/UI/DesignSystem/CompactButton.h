#pragma once

#include <QColor>
#include <QPushButton>

#include <optional>

// A small push button drawn the same on every desktop style: bordered (a faint fill, a hairline and the
// text colour, or the tint's colour for text when one is given, darkened or lightened as reading it takes) or prominent (filled with the tint, else
// the accent colour, darkened where its white text would not read). A symbol, when set, stands before the
// text; a chevron after it marks a button given a menu (setMenu), which opens on click. Disabled, it is
// drawn bordered in the desktop's disabled text colour, whatever its look and tint.
// As in every button, "&" in the text marks a mnemonic: a text built from data escapes it as "&&". Given
// less width than its size hint, it cuts its label with an ellipsis; one with a horizontal size policy
// other than Fixed may be given as little as leaves room for the ellipsis.
class CompactButton final : public QPushButton {
    Q_OBJECT
public:
    enum class Look { bordered, prominent };
    enum class Size { mini, small };

    CompactButton(const QString& text, Look look, Size size, QWidget* parent = nullptr);

    // None: the accent colour (prominent) or the text colour (bordered).
    void setTint(const std::optional<QColor>& tint);
    // A symbol name drawn before the text, tinted like it; empty for none.
    void setSymbol(const QString& symbol);
    // A fainter, smaller text after the label, such as the button's shortcut; empty for none.
    void setAccessoryText(const QString& text);
    // A turning arc in place of the symbol, while something runs.
    void setShowsProgress(bool showsProgress);
    bool showsProgress() const { return m_showsProgress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QColor fillColor() const;
    QColor textColor() const;
    // The width of everything but the label: paddings, symbol, accessory text and chevron.
    int widthBesideLabel() const;

    Look m_look;
    Size m_size;
    std::optional<QColor> m_tint;
    QString m_symbol;
    QString m_accessoryText;
    bool m_showsProgress = false;
    int m_progressTimer = 0;
    int m_progressAngle = 0;
};
