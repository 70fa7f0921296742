#pragma once

// Views' texts measured in the pixels painted (the named ones, and every other text and control found), in light, in dark, and in dark after the view was built in
// light: a colour chosen once, from the palette of the day it was built, shows up only after a switch.

#include "UI/AppearancePalettes.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/ScreenshotSupport.h"
#include "support/MarksReadAsPainted.h"
#include "support/PaintedContrast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QList>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace TextsReadAsPainted {

// One text of a view and where it lies in the host's image; `rect` holds the text on its ground and
// little else.
struct ShownText {
    QString name;
    QRect rect;
};

// `widget`'s rectangle in `host`'s image, `inset` inside its edges.
inline QRect placeIn(const QWidget& widget, const QWidget& host, const QMargins& inset = {}) {
    return QRect(widget.mapTo(&host, QPoint()), widget.size()) - inset;
}

// The named child of `host` and where it lies, `inset` inside its edges; a failure when it is not there.
inline ShownText child(const QWidget& host, const QString& objectName, const QMargins& inset = {}) {
    const auto* widget = host.findChild<QWidget*>(objectName);
    EXPECT_NE(widget, nullptr) << objectName.toStdString();
    return {objectName, widget ? placeIn(*widget, host, inset) : QRect()};
}

// A view of texts: `build` puts it into the host (before it is shown); `shown` names its texts once the
// host is shown and laid out in the appearance measured (it may hover or press what it names).
struct Site {
    QString name;
    std::function<void(QWidget& host)> build;
    std::function<QList<ShownText>(QWidget& host)> shown;
    QSize size = {720, 360};
};

struct Appearance {
    const char* name;
    bool builtDark;
    bool shownDark;
};

inline const QList<Appearance>& appearances() {
    static const QList<Appearance> all{{"light", false, false}, {"dark", true, true}, {"built in light, shown in dark", false, true}};
    return all;
}

// Every text of every site reads at the minimum for text on what is painted under it, in each appearance.
inline void expectEachReads(const QList<Site>& sites) {
    const QPalette previous = QApplication::palette();
    for (const Appearance& appearance : appearances()) {
        SCOPED_TRACE(appearance.name);
        for (const Site& site : sites) {
            QApplication::setPalette(appearance.builtDark ? AppearancePalettes::dark() : AppearancePalettes::light());
            QWidget host;
            host.setAutoFillBackground(true);
            auto* column = new QVBoxLayout(&host);
            column->setContentsMargins(0, 0, 0, 0);
            site.build(host);
            host.resize(site.size);
            host.show();
            QApplication::setPalette(appearance.shownDark ? AppearancePalettes::dark() : AppearancePalettes::light());
            QApplication::processEvents();
            const QList<ShownText> texts = site.shown(host);
            const QImage image = host.grab().toImage();
            if (appearance.builtDark == appearance.shownDark)
                ScreenshotSupport::save(image, QStringLiteral("reads-%1-%2").arg(site.name, appearance.name).replace(u' ', u'-'));
            expectEveryMarkReads(host, image, site.name);
            for (const ShownText& text : texts) {
                const PaintedContrast painted = measurePaintedContrast(image, text.rect);
                EXPECT_GE(painted.contrast(), TextContrast::minimumForText)
                    << site.name.toStdString() << ", " << text.name.toStdString() << ": " << painted.described();
            }
        }
    }
    QApplication::setPalette(previous);
}

}  // namespace TextsReadAsPainted
