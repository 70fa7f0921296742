/*
 * Checks that tooltips show outside text exactly as written and that plainToolTip cuts text too
 * long for a screen. The first test passes strings with quotes, an ampersand and tags through each
 * site in a table of widgets and list models; the second calls plainToolTip directly with texts
 * within and beyond its limits. Both read the result through shownToolTip, which decides between
 * markup and plain text by Qt's own test, so they judge what a person sees and not how the text
 * was escaped.
 */
#include <gtest/gtest.h>

#include "Core/State/WorkspaceStore.h"
#include "UI/GitLab/MergeRequestListModel.h"
#include "UI/History/SignatureBadge.h"
#include "UI/Support/PlainToolTip.h"
#include "UI/Repositories/AutoGroupRepositoriesSheetModel.h"
#include "UI/Repositories/ScanRepositoriesSheetModel.h"
#include "UI/Review/ReviewFileListModel.h"
#include "UI/Worktrees/BisectManagerSheet.h"

#include <QLabel>
#include <QTextDocument>

#include <functional>

namespace {

// A tooltip as the person reads it: Qt takes it as markup when it looks like markup, else as written.
QString shownToolTip(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip)) return toolTip;
    // Rendering turns escaped characters back into themselves, while tags that were left unescaped
    // vanish and make the comparison fail.
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// The list sites below each put a single entry in their model, so the first row is the one under
// test.
QString toolTipAt(const QAbstractItemModel& model) {
    return model.data(model.index(0, 0), Qt::ToolTipRole).toString();
}

struct Site {
    const char* name;
    // The tooltip the site gives when `outside` is the text from outside it shows.
    std::function<QString(const QString& outside)> toolTip;
};

const Site sites[] = {
    {"bisect sheet",
     [](const QString& outside) {
         WorkspaceStore store;
         store.setBisectState(BisectState{.isActive = true, .currentSHA = QStringLiteral("0123456789abcdef"),
                                          .currentSubject = outside});
         BisectManagerSheet sheet(store);
         const auto* subject = sheet.findChild<QLabel*>(QStringLiteral("commitSubject"));
         // A label that cannot be found gives an empty tooltip, which contains none of the outside
         // texts, so the test fails with the site's name instead of crashing.
         return subject ? subject->toolTip() : QString();
     }},
    {"signature badge",
     [](const QString& outside) {
         SignatureBadge badge;
         badge.setCommit(Commit{.signatureStatus = CommitSignatureStatus::valid, .signer = outside});
         return badge.toolTip();
     }},
    {"merge-request row",
     [](const QString& outside) {
         WorkspaceStore store;
         store.setMergeRequests({GitLabMergeRequest{.title = outside}});
         return toolTipAt(MergeRequestListModel(store));
     }},
    {"review file row",
     [](const QString& outside) {
         ReviewFileListModel model;
         model.setFiles({PRChangedFile{.filename = outside}});
         return toolTipAt(model);
     }},
    {"auto-group row",
     [](const QString& outside) {
         AutoGroupRepositoriesSheetModel model;
         model.setRows({AutoGroupRepositoriesSheetModel::Row{.proposal = AutoGroupProposal{.detail = outside}}});
         return toolTipAt(model);
     }},
    {"scan row",
     [](const QString& outside) {
         ScanRepositoriesSheetModel model;
         model.setRows({ScanRepositoriesSheetModel::Row{.hit = DiscoveredRepository{.id = outside}}});
         return toolTipAt(model);
     }},
};

}  // namespace

TEST(PlainToolTip, OutsideTextShowsInEveryTooltipExactlyAsWritten) {
    const QStringList outsideTexts = {QStringLiteral("Revert \"Add login\""), QStringLiteral("a & b"),
                                      QStringLiteral("<img src=/tmp/x.png> <b>not bold</b>")};
    for (const Site& site : sites) {
        for (const QString& outside : outsideTexts) {
            const QString shown = shownToolTip(site.toolTip(outside));
            // Contained, not equal: a site may put words of its own around the outside text.
            EXPECT_TRUE(shown.contains(outside)) << site.name << " shows: " << shown.toStdString();
        }
    }
}

TEST(PlainToolTip, ATextLongerThanAScreenHoldsIsCutAndSaysSo) {
    QString manyLines;
    for (int line = 0; line < 100; ++line) manyLines += QStringLiteral("line %1\n").arg(line);
    // Each of these characters takes two UTF-16 units, so the text is 10,000 units long, five
    // times the limit checked below, and a cut at an odd position would split a pair.
    const QString emoji = QStringLiteral("\U0001F600").repeated(5'000);
    struct Case {
        const char* what;
        QString text;
        bool cut;
    };
    for (const Case& c : {Case{"a short name", QStringLiteral("main"), false},
                          Case{"forty lines and no more", manyLines.section(u'\n', 0, 39), false},
                          Case{"a megabyte on one line", QStringLiteral("generated ").repeated(100'000), true},
                          Case{"a hundred lines", manyLines, true},
                          Case{"characters outside the basic plane", emoji, true}}) {
        SCOPED_TRACE(c.what);
        const QString shown = shownToolTip(plainToolTip(c.text));
        if (!c.cut) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        // Asserted, because the line below takes the last character off as the ellipsis. The
        // message gives the size alone, since the text could be a million characters long.
        ASSERT_TRUE(shown.endsWith(u'…')) << shown.size();
        const QString kept = shown.chopped(1);
        // What is kept must be an unchanged start of the text, with nothing replaced or dropped
        // along the way.
        EXPECT_TRUE(c.text.startsWith(kept));
        EXPECT_LE(kept.size(), 2000);
        EXPECT_LE(kept.count(u'\n'), 40);
        EXPECT_FALSE(kept.back().isHighSurrogate()) << "no character is split";
    }
}
