/*
 * Picks each text by section, with true for the staged one; the action title names the move out of
 * that section, so the staged section gets "Unstage All" and the unstaged one "Stage All".
 */
#include "UI/WorkingCopy/WorkingCopyListTexts.h"

namespace WorkingCopyListTexts {

QString sectionTitle(bool isStagedSection) {
    return isStagedSection ? QStringLiteral("Staged Changes") : QStringLiteral("Unstaged Changes");
}

QString sectionActionTitle(bool isStagedSection) {
    return isStagedSection ? QStringLiteral("Unstage All") : QStringLiteral("Stage All");
}

QString emptySectionText(bool isStagedSection) {
    return isStagedSection ? QStringLiteral("Check files or stage hunks to include them in your next commit.")
                           : QStringLiteral("All changes are staged and ready to commit.");
}

}
