#pragma once

#include <QString>

// The fixed texts of the two sections of the working-copy list.
namespace WorkingCopyListTexts {

QString sectionTitle(bool isStagedSection);       // "Staged Changes", "Unstaged Changes"
QString sectionActionTitle(bool isStagedSection); // "Unstage All", "Stage All"
QString emptySectionText(bool isStagedSection);

}
