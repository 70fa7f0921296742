#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QList>

#include <optional>

// A flat button of the tab strip, painted from a look: symbols and texts side by side, optionally on a
// rounded background. The strip's library, add and quick-open buttons and a tab's close button are these.
class StripButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Tone { primary, secondary, tertiary };
    enum class Background {
        none,
        highlighted,  // the control background with a separator outline, as a selected tab
        faint,        // the primary colour at a low opacity
    };

    struct Part {
        bool isSymbol = false;
        QString value{};  // a symbol name or a text
        QFont font{};     // a symbol is drawn as large as the font's pixel size
        Tone tone = Tone::secondary;
    };

    struct Look {
        QList<Part> parts{};
        qreal spacing = 0;
        qreal horizontalPadding = 0;
        qreal verticalPadding = 0;
        std::optional<QSize> fixedSize{};  // else as large as its parts need
        Background background = Background::none;
        qreal cornerRadius = 0;
    };

    explicit StripButton(QWidget* parent = nullptr);

    void setLook(Look look);
    const Look& look() const { return m_look; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF partSize(const Part& part) const;

    Look m_look;
};
