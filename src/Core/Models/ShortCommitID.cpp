#include "Core/Models/ShortCommitID.h"

#include "Core/Models/GraphemeText.h"

QString shortCommitID(const QString& sha) { return GraphemeText::leading(sha, 7); }
