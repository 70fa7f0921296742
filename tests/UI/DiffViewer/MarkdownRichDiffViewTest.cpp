// The Markdown preview offscreen: what reaches the documents it shows.

#include "UI/DiffViewer/MarkdownRichDiffView.h"

#include "UI/DiffViewer/LaidOutDocumentView.h"
#include "UI/DiffViewer/PreviewWork.h"
#include "UI/Sheets/SegmentedControl.h"

#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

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

// Sections of every kind of block, long enough that laying them out takes Qt more than one step.
QString markdownSections(int count) {
    QString markdown;
    for (int section = 0; section < count; ++section)
        markdown += QStringLiteral("## Part %1\nSome *text* with [a link](https://example.com/%1) and `code`.\n"
                                   "> a quote\n- a bullet\n```cpp\nint x = %1;\n```\n---\n")
                        .arg(section);
    return markdown;
}

// Counts the events a document layout is sent on the main thread: its layout and size timers run there only
// when a document arrived with them running.
class MainThreadLayoutEvents final : public QObject {
public:
    MainThreadLayoutEvents() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && qobject_cast<QAbstractTextDocumentLayout*>(watched)) ++count;
        return false;
    }
};

// The warnings Qt prints, from any thread, while it lives, about an object used from a thread that does not
// own it.
class ThreadWarningCollector {
public:
    ThreadWarningCollector() : m_previous(qInstallMessageHandler(&ThreadWarningCollector::collect)) {}
    ~ThreadWarningCollector() { qInstallMessageHandler(m_previous); }
    ThreadWarningCollector(const ThreadWarningCollector&) = delete;
    ThreadWarningCollector& operator=(const ThreadWarningCollector&) = delete;

    QStringList messages() const {
        QMutexLocker lock(&s_mutex);
        return s_messages;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
        QMutexLocker lock(&s_mutex);
        if (message.contains(QStringLiteral("thread"), Qt::CaseInsensitive)) s_messages.append(message);
    }

    QtMessageHandler m_previous;
    static inline QMutex s_mutex;
    static inline QStringList s_messages;
};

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
    const QList<LaidOutDocumentView*> documents = view.findChildren<LaidOutDocumentView*>("markdownDocument");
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
    view.findChild<SegmentedControl*>("markdownLayoutPicker")->setCurrentIndex(1);  // the third column renders
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    view.show();
    view.grab();  // lays out and paints the shown column

    for (LaidOutDocumentView* browser : documents) {
        QTextDocument& document = *browser->document();
        document.documentLayout()->documentSize();  // lays out a column that is not shown, too
        EXPECT_EQ(objectFragments(document), 0);
        EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("<img src=\"%1\">").arg(path)))
            << "raw HTML stays text";
    }
    EXPECT_TRUE(requested.isEmpty()) << requested.join(", ").toStdString();
}

// The main thread only swaps in documents laid out elsewhere: each column's document arrives laid out at the
// width the column shows, and nothing lays it out again while it is shown, painted and resized.
TEST(MarkdownRichDiffView, TheMainThreadNeverLaysOutADocument) {
    QString markdown;
    for (int section = 0; section < 40; ++section)
        markdown += QStringLiteral("## Part %1\nSome *text* with [a link](https://example.com/%1) and `code`.\n"
                                   "> a quote\n- a bullet\n```cpp\nint x = %1;\n```\n---\n")
                        .arg(section);
    MarkdownRichDiffView view;
    view.resize(900, 600);
    view.show();
    const QList<LaidOutDocumentView*> columns = view.findChildren<LaidOutDocumentView*>("markdownDocument");
    ASSERT_EQ(columns.size(), 3);
    int mainThreadLayouts = 0;
    QList<const QTextDocument*> watched;
    const auto expectLaidOutAtShownWidth = [&](const char* when) {
        SCOPED_TRACE(when);
        for (LaidOutDocumentView* column : columns) {
            if (!column->isVisibleTo(&view)) continue;  // the hidden page renders only when it is picked
            QTextDocument* document = column->document();
            if (column->isVisible()) {
                EXPECT_EQ(document->textWidth(), column->viewport()->width());
            }
            bool allLaidOut = true;
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                allLaidOut = allLaidOut && block.layout() && block.layout()->lineCount() > 0;
            EXPECT_TRUE(allLaidOut) << "every block has its lines when the column shows the document";
            if (watched.contains(document)) continue;
            watched.append(document);
            const auto onMainThread = [&mainThreadLayouts] {
                if (QThread::currentThread() == qApp->thread()) ++mainThreadLayouts;
            };
            QObject::connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, onMainThread);
            QObject::connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, onMainThread);
        }
    };

    view.setTexts(markdown, markdown + "Changed.\n");
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    expectLaidOutAtShownWidth("handed over");
    view.grab();
    waitFor([] { return false; }, std::chrono::milliseconds(100));
    view.resize(700, 500);
    view.grab();
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    waitFor([] { return false; }, std::chrono::milliseconds(100));
    expectLaidOutAtShownWidth("resized");
    view.grab();
    EXPECT_EQ(mainThreadLayouts, 0);
}

// The worker late: both preview threads are held while the texts change and the view is resized twice, so
// every column paints the document it has at sizes it was not laid out for before the new ones land. The
// main thread still never lays one out, nor runs a document layout's timers.
TEST(MarkdownRichDiffView, ADocumentResizedBeforeItLandsIsNeverLaidOutOnTheMainThread) {
    const QString markdown = markdownSections(40);
    MarkdownRichDiffView view;
    view.resize(900, 600);
    view.show();
    view.setTexts(markdown, markdown);
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    MainThreadLayoutEvents layoutEvents;

    const auto held = std::make_shared<QSemaphore>();
    for (int thread = 0; thread < 2; ++thread) previewThreadPool().start([held] { held->acquire(); });
    auto release = qScopeGuard([held] { held->release(2); });
    view.setTexts(markdown + "Changed.\n", markdown + "Changed too.\n");
    view.resize(700, 500);
    view.grab();
    view.resize(760, 520);
    view.grab();
    release.dismiss();
    held->release(2);
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    waitFor([] { return false; }, std::chrono::milliseconds(200));
    view.grab();
    EXPECT_EQ(layoutEvents.count, 0);
    for (LaidOutDocumentView* column : view.findChildren<LaidOutDocumentView*>("markdownDocument")) {
        if (!column->isVisibleTo(&view)) continue;  // the hidden page renders only when it is picked
        EXPECT_EQ(column->document()->textWidth(), column->viewport()->width());
        EXPECT_TRUE(column->document()->toPlainText().contains("Changed"));
    }
}

// A document laid out on a preview thread is deleted off the main thread, on a thread that owns it, whether it
// is dropped, replaced in a view or left in a view that closes: Qt refuses, with a warning, to stop a timer
// from a thread that does not own it.
TEST(MarkdownRichDiffView, DocumentsChangeThreadsWithoutAThreadWarning) {
    const ThreadWarningCollector warnings;
    QMutex deletedMutex;
    int deleted = 0, deletedOnTheMainThread = 0;
    const auto laidOutElsewhere = [&] {
        auto handed = awaitFuture(QtConcurrent::run(&previewThreadPool(), [] {
            auto* document = new QTextDocument;
            document->setPlainText(QStringLiteral("A line of text that wraps in a narrow column.\n").repeated(1000));
            layOut(*document, {300, 200, 12});
            return std::make_shared<HandedDocument>(handOver(document));
        }));
        // Called on the thread that deletes the document.
        QObject::connect(handed->get(), &QObject::destroyed, [&] {
            QMutexLocker lock(&deletedMutex);
            ++deleted;
            if (QThread::currentThread() == qApp->thread()) ++deletedOnTheMainThread;
        });
        return handed;
    };
    laidOutElsewhere();  // dropped untaken
    {
        LaidOutDocumentView view;
        view.resize(300, 200);
        view.show();
        view.setDocument(std::move(*laidOutElsewhere()));
        waitFor([] { return false; }, std::chrono::milliseconds(50));
        view.setDocument(std::move(*laidOutElsewhere()));  // the first handed away
        waitFor([] { return false; }, std::chrono::milliseconds(50));
    }  // the second left in the view
    previewThreadPool().waitForDone();
    EXPECT_EQ(warnings.messages(), QStringList());
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(deletedOnTheMainThread, 0);
}

// Text selected in a column stays selected when the column's width changes and its document is laid out
// again; a new version of the text clears it.
TEST(MarkdownRichDiffView, ASelectionOutlivesALayoutAtANewWidth) {
    MarkdownRichDiffView view;
    view.resize(900, 600);
    view.show();
    view.setTexts(QString(), QStringLiteral("# Title\nA line of **text** with [a link](https://example.com).\n"));
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    LaidOutDocumentView* column = view.findChild<QWidget*>("markdownAfter")->findChild<LaidOutDocumentView*>();
    QClipboard& clipboard = *QGuiApplication::clipboard();
    const auto copied = [&] {
        clipboard.clear();
        QTest::keyClick(column, Qt::Key_C, Qt::ControlModifier);
        return clipboard.text();
    };
    QTest::keyClick(column, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(copied(), QStringLiteral("Title\nA line of text with a link."));

    const QTextDocument* before = column->document();
    view.resize(600, 600);
    ASSERT_TRUE(waitFor([&] { return !view.isRendering() && column->document() != before; }));
    EXPECT_EQ(copied(), QStringLiteral("Title\nA line of text with a link."));

    view.setTexts(QString(), QStringLiteral("# Another title\n"));
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    EXPECT_EQ(copied(), QString());
}

// The keyboard reaches the links as it does in any text browser: Tab and Shift+Tab select the next and the
// previous link, Return follows the one selected, and Tab past the last link leaves the column.
TEST(MarkdownRichDiffView, TabSelectsEachLinkInTurnAndReturnFollowsIt) {
    MarkdownRichDiffView view;
    view.resize(900, 600);
    view.show();
    view.setTexts(QString(), QStringLiteral("# Title\nSee [the **first** link](https://example.com/one) and text.\n\n"
                                            "- [second](https://example.com/two)\n"));
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    LaidOutDocumentView* column = view.findChild<QWidget*>("markdownAfter")->findChild<LaidOutDocumentView*>();
    column->setFocus();
    QStringList followed;
    QObject::connect(column, &LaidOutDocumentView::anchorClicked, [&](const QUrl& url) { followed.append(url.toString()); });
    QClipboard& clipboard = *QGuiApplication::clipboard();
    const auto selected = [&] {
        clipboard.clear();
        QTest::keyClick(column, Qt::Key_C, Qt::ControlModifier);
        return clipboard.text();
    };

    QTest::keyClick(column, Qt::Key_Tab);
    EXPECT_EQ(selected(), "the first link");
    QTest::keyClick(column, Qt::Key_Tab);
    EXPECT_EQ(selected(), "second");
    QTest::keyClick(column, Qt::Key_Return);
    QTest::keyClick(column, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "the first link");
    QTest::keyClick(column, Qt::Key_Enter);
    EXPECT_EQ(followed, (QStringList{"https://example.com/two", "https://example.com/one"}));

    QTest::keyClick(column, Qt::Key_Tab);
    QTest::keyClick(column, Qt::Key_Tab);
    EXPECT_FALSE(column->hasFocus()) << "past the last link, Tab moves on";
}

// A version is rendered for the page shown only: the hidden page's column would lay the whole document out
// again at its own width. Picking the page renders it then, and going back renders nothing again.
TEST(MarkdownRichDiffView, OnlyTheColumnsShownRenderTheirText) {
    MarkdownRichDiffView view;
    view.resize(900, 600);
    view.show();
    const auto columnDocument = [&](const char* column) {
        return view.findChild<QWidget*>(column)->findChild<LaidOutDocumentView*>()->document();
    };
    view.setTexts(QStringLiteral("# Old\n"), QStringLiteral("# New\n"));
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    ASSERT_NE(columnDocument("markdownAfter"), nullptr);
    EXPECT_EQ(columnDocument("markdownAfter")->toPlainText(), "New");
    EXPECT_EQ(columnDocument("markdownAfterOnly"), nullptr) << "the hidden column rendered";

    auto* picker = view.findChild<SegmentedControl*>("markdownLayoutPicker");
    picker->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    ASSERT_NE(columnDocument("markdownAfterOnly"), nullptr);
    EXPECT_EQ(columnDocument("markdownAfterOnly")->toPlainText(), "New");

    view.setTexts(QStringLiteral("# Old\n"), QStringLiteral("# Newer\n"));
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    EXPECT_EQ(columnDocument("markdownAfterOnly")->toPlainText(), "Newer");
    EXPECT_EQ(columnDocument("markdownAfter")->toPlainText(), "New") << "the hidden column rendered";
    picker->setCurrentIndex(0);
    ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
    EXPECT_EQ(columnDocument("markdownAfter")->toPlainText(), "Newer");
    EXPECT_EQ(columnDocument("markdownBefore")->toPlainText(), "Old");
}

// A code line far wider than the column, of one word or of many, wraps at the column's width, every character
// kept: kept on one line, each paint would shape and draw the whole of every line it meets on the main
// thread, however little of it shows.
TEST(MarkdownRichDiffView, ALongCodeLineWrapsAtTheColumnsWidth) {
    struct Case { const char* what; QString line; };
    const Case cases[] = {{"tokens", QStringLiteral("let a = 1; ").repeated(300)}, {"one word", QString(3000, u'x')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarkdownRichDiffView view;
        view.resize(900, 600);
        view.show();
        view.setTexts(QString(), QStringLiteral("```js\n") + c.line + QStringLiteral("\nshort\n```\n"));
        ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
        auto* column = view.findChild<QWidget*>("markdownAfter")->findChild<LaidOutDocumentView*>();
        ASSERT_TRUE(column && column->document());
        const QTextDocument& document = *column->document();
        EXPECT_LE(document.documentLayout()->documentSize().width(), column->viewport()->width());
        EXPECT_EQ(column->horizontalScrollBar()->maximum(), 0);
        const QTextBlock codeLine = document.firstBlock();
        ASSERT_TRUE(codeLine.layout());
        EXPECT_GT(codeLine.layout()->lineCount(), 5);
        EXPECT_EQ(codeLine.text().trimmed(), c.line.trimmed());
    }
}
