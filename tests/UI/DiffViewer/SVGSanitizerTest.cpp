// What is left of an SVG document from a repository once its external references are removed.

#include "UI/DiffViewer/SVGSanitizer.h"
#include "support/HostilePreviewInputs.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

// The content goes in unescaped, so CDATA sections, comments and child elements in it reach the
// parser as markup.
QByteArray svgWithStyle(const char* styleContent) {
    return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><style>)") + styleContent +
           R"(</style><rect width="8" height="8"/></svg>)";
}

// A drawing written one way, and what the way is.
struct Shape {
    const char* what;
    QByteArray svg;
};

using HostilePreviewInputs::drawing;

// The link lands in a double-quoted attribute as it is, so it must hold no quote or other
// character that needs escaping; base64 and percent-encoded text meet that.
QByteArray imageLinking(const QByteArray& link) {
    return drawing(R"(<image width="8" height="8" xlink:href=")" + link + R"("/>)");
}

// The buffer writes straight into `png`, which must outlive it. The picture has the canvas's size
// of 8 by 8.
QByteArray pngFilledWith(Qt::GlobalColor colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The drawing as the diff viewer draws it, by QtSvg onto a transparent canvas.
QImage rendered(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    QImage canvas(8, 8, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first; what the drawing leaves
    // untouched then has alpha 0.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    renderer.render(&painter);
    // Painting must end before the canvas is returned, as the painter would otherwise still be
    // active on it.
    painter.end();
    return canvas;
}

QImage renderedClean(const QByteArray& svg) { return rendered(SVGSanitizer::withoutExternalReferences(svg).svg); }

// One visible pixel is enough, and the limits accept shades near pure red (255, 0, 0) while green
// and black fail them.
bool showsRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 0 && pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) return true;
        }
    return false;
}

// Runs with `folder` as the working folder, where Qt looks for a link it takes for a relative file path.
class WorkingFolder {
public:
    // The working folder belongs to the whole process, so the old one is read before the change
    // and put back when the object goes.
    explicit WorkingFolder(const QString& folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    // A copy would restore the folder a second time, at a moment of its own.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString m_previous;
};

}  // namespace

TEST(SVGSanitizer, ADrawingShowsNoLocalFileHoweverItsImageLinksIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray red = pngFilledWith(Qt::red);
    // The second file's name really begins with "#", so that the link "#red.png" has a file to
    // find when read as a path.
    for (const QString& name : {QStringLiteral("red.png"), QStringLiteral("#red.png")}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(red) == red.size());
    }
    const QByteArray namesTheFile = imageLinking(folder.filePath("red.png").toUtf8());
    // This drawing holds one that names the file; the shape below wraps it in a data link again,
    // so the path is only found after decoding twice.
    const QByteArray twoLevelsDown = imageLinking("data:image/svg+xml;base64," + namesTheFile.toBase64());
    const QList<Shape> shapes{
        {"a drawing in a data link", imageLinking("data:image/svg+xml;base64," + namesTheFile.toBase64())},
        {"a drawing in a data link declared a PNG", imageLinking("data:image/png;base64," + namesTheFile.toBase64())},
        {"a drawing two data links down", imageLinking("data:image/svg+xml;base64," + twoLevelsDown.toBase64())},
        {"base64 text after a data link's own comma", imageLinking("data:text/plain,base64," + namesTheFile.toBase64())},
        {"a fragment, read as a path in the working folder", imageLinking("#red.png")},
    };
    // Declared after the temporary folder, so it is destroyed first and the process has left the
    // folder before that is deleted.
    const WorkingFolder inFolder(folder.path());
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // Proves that the link does load the file here; without it, a shape Qt cannot draw would
        // pass the next check for nothing.
        ASSERT_TRUE(showsRed(rendered(shape.svg))) << "drawn as it is, the shape shows the file";
        EXPECT_FALSE(showsRed(renderedClean(shape.svg)));
    }
}

TEST(SVGSanitizer, KeepsWhatStaysInsideTheDrawing) {
    const QByteArray green = pngFilledWith(Qt::green);
    const QByteArray greenDrawing = drawing(R"(<rect width="8" height="8" fill="#0f0"/>)");
    const QList<Shape> shapes{
        {"a raster picture in a data link", imageLinking("data:image/png;base64," + green.toBase64())},
        {"a raster picture declared as another type", imageLinking("data:image/gif;base64," + green.toBase64())},
        {"a drawing in a data link", imageLinking("data:image/svg+xml;base64," + greenDrawing.toBase64())},
        {"a drawing in a data link not in base64", imageLinking("data:image/svg+xml," + greenDrawing.toPercentEncoding())},
        {"an element used again", drawing(R"(<defs><rect id="r" width="8" height="8" fill="#0f0"/></defs>)"
                                          R"(<use xlink:href="#r"/>)")},
        {"a gradient taking another's stops",
         drawing(R"(<linearGradient id="a"><stop offset="0" stop-color="#0f0"/><stop offset="1" stop-color="#0f0"/>)"
                 R"svg(</linearGradient><linearGradient id="b" xlink:href="#a"/><rect width="8" height="8" fill="url(#b)"/>)svg")},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // The centre pixel must be exactly opaque green. If cleaning dropped the link, the
        // reference or the gradient, it would stay transparent or take another colour.
        EXPECT_EQ(renderedClean(shape.svg).pixelColor(4, 4), QColor(Qt::green));
    }
}

TEST(SVGSanitizer, JudgesAStyleElementByItsWholeText) {
    struct Case {
        const char* what;
        const char* style;
        bool keepsStyleText;
    };
    const QList<Case> cases{
        {"url split by a CDATA section", "rect{fill:ur<![CDATA[l(http://x/a.css)]]>}", false},
        {"@import split by a CDATA section", "@imp<![CDATA[ort 'http://x/a.css';]]>", false},
        {"url split by a comment", "rect{fill:ur<!-- -->l(http://x/a.css)}", false},
        {"url inside a child element's text", "rect{fill:ur<b>l(http://x/a.css)</b>}", false},
        {"a local reference split by a CDATA section", "rect{fill:ur<![CDATA[l(#paint)]]>}", true},
        {"plain rules in pieces", "rect{fill:<![CDATA[#00f]]>}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray cleaned = SVGSanitizer::withoutExternalReferences(svgWithStyle(c.style)).svg;
        // Empty output would pass the two searches below without showing anything.
        ASSERT_FALSE(cleaned.isEmpty());
        EXPECT_FALSE(cleaned.contains("http://x")) << cleaned.toStdString();
        EXPECT_FALSE(cleaned.contains("a.css")) << cleaned.toStdString();
        // This text stands before the first split, so it tells whether the style's content was
        // kept or dropped as a whole.
        EXPECT_EQ(cleaned.contains("rect{fill:"), c.keepsStyleText) << cleaned.toStdString();
        EXPECT_TRUE(cleaned.contains("rect width=\"8\"")) << "the drawing stays";
    }
}
