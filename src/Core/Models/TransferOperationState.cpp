#include "Core/Models/TransferOperationState.h"

#include "Core/Models/CodePointBefore.h"
#include "Core/Models/CredentialMasking.h"

#include <QHashFunctions>

namespace {

bool isDecimalDigit(char32_t c) {
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

// A character that belongs to a word when a regular expression looks for a word boundary: letters,
// marks, decimal digits, connector punctuation and the zero-width joiners.
bool isWordCharacter(char32_t c) {
    if (c == 0x200C || c == 0x200D) return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other: case QChar::Number_Letter:
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit: case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

// The digits of the first percentage in `line`, as the pattern \b(\d{1,3})% finds it: one to three
// decimal digits right before a "%" that do not continue a word or a longer number. One pass, no
// regular expression.
std::optional<QStringView> firstPercentageDigits(QStringView line) {
    constexpr int maximumDigits = 3;
    for (qsizetype percent = line.indexOf(u'%'); percent >= 0; percent = line.indexOf(u'%', percent + 1)) {
        qsizetype start = percent;
        int digits = 0;
        while (start > 0 && digits <= maximumDigits) {
            const CodePoint previous = codePointBefore(line, start);
            if (!isDecimalDigit(previous.value)) break;
            start -= previous.length;
            ++digits;
        }
        if (digits == 0 || digits > maximumDigits) continue;
        if (start > 0 && isWordCharacter(codePointBefore(line, start).value)) continue;
        return line.sliced(start, percent - start);
    }
    return std::nullopt;
}

// A percentage from 0 to 100 as a fraction; nothing for digits outside ASCII or a value above 100.
std::optional<double> fractionFromPercentageDigits(QStringView digits) {
    int value = 0;
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9') return std::nullopt;
        value = value * 10 + (digit.unicode() - u'0');
    }
    if (value > 100) return std::nullopt;
    return value / 100.0;
}

// The text before the first ":" that is not empty; the whole line when it holds no ":".
QStringView phaseKey(QStringView line) {
    qsizetype start = 0;
    while (start < line.size() && line[start] == u':') ++start;
    const qsizetype colon = line.indexOf(u':', start);
    return line.sliced(start, (colon < 0 ? line.size() : colon) - start);
}

}  // namespace

void GitTransferOperationState::ingestProgressLine(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) return;
    const QString kept = maskURLCredentials(trimmed);
    phaseText = kept;

    if (const auto digits = firstPercentageDigits(kept))
        if (const auto fraction = fractionFromPercentageDigits(*digits)) progressFraction = fraction;

    // Git rewrites one phase's percentage in place ("Receiving objects:  45% (9/20)", then 46%): such an
    // update replaces the previous line of the same phase instead of piling up.
    const QStringView key = phaseKey(kept);
    if (!key.isEmpty() && !logLines.isEmpty()) {
        QString& last = logLines.last();
        if (last.startsWith(key) && last.size() > key.size() && last.at(key.size()) == u':'
            && last.contains(u'%') && kept.contains(u'%')) {
            last = kept;
            return;
        }
    }
    logLines.append(kept);
    if (logLines.size() > maximumLogLines) logLines.remove(0, logLines.size() - maximumLogLines);
}

size_t qHash(GitTransferOperationState::Status status, size_t seed) noexcept {
    return qHash(static_cast<int>(status), seed);
}
