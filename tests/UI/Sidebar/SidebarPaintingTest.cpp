// A text is measured and elided once for each width and font, and what a paint draws is what eliding it to
// that width and font gives, whatever was drawn before.

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

TEST(SidebarPainting, EachWidthAndFontShowsItsOwnElision) {
    QImage image(600, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QString path = QStringLiteral("~/Developer/clients/customer-portal/packages/checkout");
    const QList<QFont> fonts{DesignFonts::system(11), DesignFonts::system(13.5, QFont::DemiBold), DesignFonts::monospaced(11)};
    const QList<qreal> widths{400, 160, 90.5, 40, 400};
    for (int pass = 0; pass < 2; ++pass) {
        for (const QFont& font : fonts) {
            const QFontMetricsF metrics(font);
            for (const qreal width : widths) {
                for (const Qt::TextElideMode elide : {Qt::ElideRight, Qt::ElideMiddle}) {
                    const QString expected = RowText::elided(path, metrics, elide, width);
                    const qreal drawn = SidebarPainting::text(painter, QRectF(0, 0, width, 20), path, font, Qt::black, elide);
                    EXPECT_DOUBLE_EQ(drawn, metrics.horizontalAdvance(expected))
                        << font.pointSizeF() << " pt, " << width << " wide, pass " << pass + 1;
                }
            }
            EXPECT_DOUBLE_EQ(SidebarPainting::textWidth(path, font), metrics.horizontalAdvance(path));
        }
    }
    // A text longer than any kept is measured as it comes, and still elided as the row shows it.
    const QString subject = QString(5000, u'w');
    const QFontMetricsF metrics(fonts.first());
    EXPECT_DOUBLE_EQ(SidebarPainting::text(painter, QRectF(0, 0, 300, 20), subject, fonts.first(), Qt::black),
                     metrics.horizontalAdvance(RowText::elided(subject, metrics, Qt::ElideRight, 300)));
    EXPECT_DOUBLE_EQ(SidebarPainting::textWidth(subject, fonts.first()), metrics.horizontalAdvance(subject));
}

}  // namespace
