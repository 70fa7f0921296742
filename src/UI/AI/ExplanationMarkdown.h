#pragma once

#include "Core/Models/AIExplainResult.h"

#include <QString>

// An explanation as Markdown to paste into a review or a chat: the headline as a heading, the summary, the
// key changes and the risk notes as lists. The title, the areas and who wrote it are left out.
QString explanationMarkdown(const AIExplainResult& result);
