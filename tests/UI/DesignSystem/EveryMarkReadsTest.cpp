// The every-text measure itself: it finds a faint text or control symbol that no test names, wherever a
// child paints it, and leaves out what the user does not see or is not meant to read (a disabled control,
// a text under an opaque panel, a picture that only stands for what a row shows).

#include "UI/DesignSystem/SymbolPixmap.h"
#include "support/MarksReadAsPainted.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace {

const QColor faint(0xc8, 0xc8, 0xc8);

// A white host, shown, with `place` putting its children into it.
void measureOn(const std::function<void(QWidget& host)>& place) {
    QWidget host;
    QPalette white = host.palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    host.setPalette(white);
    host.setAutoFillBackground(true);
    host.resize(240, 120);
    place(host);
    host.show();
    expectEveryMarkReads(host, host.grab().toImage(), QStringLiteral("host"));
}

QLabel* faintLabel(QWidget& parent, const QString& text) {
    auto* label = new QLabel(text, &parent);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, faint);
    label->setPalette(colors);
    label->move(20, 20);
    return label;
}

QToolButton* symbolButton(QWidget& parent, QStringView symbol) {
    auto* button = new QToolButton(&parent);
    button->setAutoRaise(true);
    button->setIcon(QIcon(symbolPixmap(symbol, {14, 14}, faint, 1)));
    button->setIconSize({14, 14});
    button->move(20, 60);
    return button;
}

}  // namespace

TEST(EveryMarkReads, FindsAFaintTextOrControlWhereverAChildPaintsIt) {
    EXPECT_NONFATAL_FAILURE(measureOn([](QWidget& host) {
        auto* panel = new QWidget(&host);
        panel->resize(200, 60);
        faintLabel(*panel, "Check files or stage hunks");
    }), "\"Check files or stage hunks\" painted by QLabel");
    EXPECT_NONFATAL_FAILURE(measureOn([](QWidget& host) { symbolButton(host, u"xmark"); }), "an icon painted by QToolButton");
    // A disclosure chevron is a control wherever it is painted, a label included.
    EXPECT_NONFATAL_FAILURE(measureOn([](QWidget& host) {
        auto* chevron = new QLabel(&host);
        chevron->setPixmap(symbolPixmap(u"chevron.right", {10, 10}, faint, 1));
        chevron->move(20, 20);
    }), "an icon painted by QLabel");
}

TEST(EveryMarkReads, LeavesOutWhatIsNotShownOrNotMeantToBeRead) {
    measureOn([](QWidget& host) { faintLabel(host, "Disabled")->setEnabled(false); });
    measureOn([](QWidget& host) {
        faintLabel(host, "Covered");
        auto* panel = new QWidget(&host);
        panel->setAutoFillBackground(true);
        panel->resize(240, 120);
    });
    measureOn([](QWidget& host) {
        auto* folder = new QLabel(&host);
        folder->setPixmap(symbolPixmap(u"folder", {14, 14}, faint, 1));
        folder->move(20, 20);
    });
    measureOn([](QWidget& host) { symbolButton(host, u"xmark")->setEnabled(false); });
}
