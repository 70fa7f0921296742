// The Markdown preview offscreen: what reaches the documents it shows.

#include "UI/DiffViewer/MarkdownRichDiffView.h"

#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// The fragments of `document` that hold an object (an image or anything else drawn in place of text).
int objectFragments(const QTextDocument& document) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat() || fragment.fragment().charFormat().objectType() != 0)
                ++count;
    return count;
}

}  // namespace

TEST(MarkdownRichDiffView, ShowsNoImageAndReadsNoFileWhateverTheTextNames) {
    TempRepo outside;
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString path = outside.filePath("red.png");
    ASSERT_TRUE(red.save(path));
    const QString markdown = QStringLiteral("# Title\n![x](%1)\n![x](file://%1)\n<img src=\"%1\">\n"
                                            "- [![x](%1)](https://example.com)\n> <img src='%1'/> and **bold**\n")
                                 .arg(path);

    MarkdownRichDiffView view;
    view.resize(900, 600);
    const QList<QTextBrowser*> documents = view.findChildren<QTextBrowser*>("markdownDocument");
    ASSERT_EQ(documents.size(), 3);
    // Each version is rendered into a document of its own, off the main thread: every document asks here.
    QStringList requested;
    QTextDocument::setDefaultResourceProvider([&requested](const QUrl& url) {
        requested.append(url.toString());
        return QVariant();
    });
    const auto restore = qScopeGuard([] { QTextDocument::setDefaultResourceProvider({}); });
    view.setTexts(markdown, markdown);
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    view.show();
    view.grab();  // lays out and paints the shown columns

    for (QTextBrowser* browser : documents) {
        QTextDocument& document = *browser->document();
        document.documentLayout()->documentSize();  // lays out a column that is not shown, too
        EXPECT_EQ(objectFragments(document), 0);
        EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("<img src=\"%1\">").arg(path)))
            << "raw HTML stays text";
    }
    EXPECT_TRUE(requested.isEmpty()) << requested.join(", ").toStdString();
}
