// The stack sheet's rows draw what their width holds of a branch's names, a tip's subject and a restack
// message, however long git's text is.

#include "UI/Sheets/SheetTestSupport.h"

#include "UI/Stacks/StackedBranchesSheet.h"
#include "UI/Stacks/StackTestNodes.h"
#include "support/MeasuredCharacters.h"
#include "support/PaintedTexts.h"

#include <QListView>

namespace {

constexpr qsizetype stackLongText = 1'000'000;

class StackSheetLongTextsTest : public SheetTest {};

}  // namespace

TEST_F(StackSheetLongTextsTest, RowsMeasureAndPaintOnlyWhatTheirWidthHolds) {
    const QString longName(stackLongText, u'b');
    const QString longWord(stackLongText, u'm');
    const QString longWords = QStringLiteral("word ").repeated(stackLongText / 5);
    const QString underMarks = "a" + QString(stackLongText, QChar(0x0301)) + " b";
    const struct {
        const char* name;
        QString branch;
        QString subject;
        QString message;
    } cases[] = {
        {"one long word", longName, longWord, longWord},
        {"many words", "feature", longWords, longWords},
        {"a stack of marks", "feature", underMarks, underMarks},
    };
    for (const auto& c : cases) {
        store->setStackedBranchNodes({stackNode("main", std::nullopt, 0, 0, 0),
                                      stackNode(c.branch, "main", 1, 1, 0, true, "abc1234", c.subject)});
        store->setRestackResults({RestackStepResult{
            .branchName = c.branch, .ontoBranch = "main", .succeeded = false, .message = c.message}});
        StackedBranchesSheet sheet(*store);
        present(sheet);
        auto* list = child<QListView>(sheet, "stackList");
        MeasuredCharacters measured;
        const QStringList texts = paintedTexts(*list->viewport());
        EXPECT_LE(measured.longest(), 5'000) << c.name;
        qsizetype painted = 0;
        for (const QString& text : texts) painted += text.size();
        EXPECT_LE(painted, 20'000) << c.name;
    }
}
