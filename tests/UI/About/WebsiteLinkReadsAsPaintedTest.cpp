// The About window's website link measured in the pixels painted, in light, in dark and after a switch
// from light to dark, as it rests and while it is pressed.

#include "UI/About/WebsiteLinkButton.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

TEST(WebsiteLinkReadsAsPainted, TheLinkReadsAtRestAndPressed) {
    QList<TextsReadAsPainted::Site> sites;
    for (const bool pressed : {false, true}) {
        sites.append({pressed ? "pressed link" : "link",
                      [](QWidget& host) { host.layout()->addWidget(new WebsiteLinkButton("https://kelvogit.app", &host)); },
                      [pressed](QWidget& host) {
                          auto* link = host.findChild<WebsiteLinkButton*>();
                          link->setDown(pressed);
                          return QList<TextsReadAsPainted::ShownText>{{"address", TextsReadAsPainted::placeIn(*link, host)}};
                      },
                      QSize(240, 40)});
    }
    TextsReadAsPainted::expectEachReads(sites);
}
