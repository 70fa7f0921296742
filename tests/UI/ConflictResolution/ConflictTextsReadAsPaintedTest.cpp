// The visual 3-way view's "AI Resolve" button measured in the pixels painted, along its gradient, in light,
// in dark and after a switch from light to dark: its white title and symbol read on every part of the fill.

#include "ConflictResolverTestSupport.h"
#include "UI/ConflictResolution/ThreeWayConflictCanvas.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

namespace {

using TextsReadAsPainted::ShownText;

// Whether `color` belongs to the AI button's purple-to-blue face: saturated, between blue and purple.
bool onAIFace(const QColor& color) {
    return color.hsvSaturationF() > 0.45 && color.valueF() > 0.3 && color.hsvHueF() > 0.55 && color.hsvHueF() < 0.85;
}

// The AI button's face in `image`: the widest run of a row's pixels on it, and the rows that run spans.
QRect aiButtonFace(const QImage& image) {
    QRect widest;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            int end = x;
            while (end < image.width() && onAIFace(image.pixelColor(end, y))) ++end;
            if (end - x > widest.width()) widest = QRect(x, y, end - x, 1);
            x = end + 1;
        }
    }
    int bottom = widest.top();
    while (bottom + 1 < image.height() && onAIFace(image.pixelColor(widest.left() + 2, bottom + 1))) ++bottom;
    widest.setBottom(bottom);
    return widest;
}

class ConflictTextsReadAsPainted : public ConflictResolverTest {};

}  // namespace

TEST_F(ConflictTextsReadAsPainted, TheAIButtonsTitleReadsAlongItsGradient) {
    mergeConflict("src/main.c", "int main(void) {\n    return 0;\n}\n", "int main(void) {\n    return 1;\n}\n",
                  "int main(void) {\n    return 2;\n}\n");
    openSheet("src/main.c");
    ConflictResolverSession& session = sheet->session();
    TextsReadAsPainted::expectEachReads({{"AI button",
                                          [&session](QWidget& host) { host.layout()->addWidget(new ThreeWayConflictCanvas(session, &host)); },
                                          [](QWidget& host) {
                                              const QRect face = aiButtonFace(host.grab().toImage());
                                              EXPECT_GE(face.width(), 60) << "no AI button";
                                              // In slices, each of nearly one colour, clear of the rounded ends.
                                              QList<ShownText> slices;
                                              for (int x = face.left() + 4; x + 12 <= face.right() - 4; x += 12)
                                                  slices.append({QStringLiteral("at %1").arg(x - face.left()),
                                                                 QRect(x, face.top() + 2, 12, face.height() - 4)});
                                              return slices;
                                          },
                                          QSize(1200, 400)}});
}
