/*
 * Builds the common pieces of the library's sheets from Qt widgets: a header row, an options band,
 * a footer row, and the status and count texts that go with them. Each builder parents what it
 * creates to the widget or dialog passed in, so Qt's ownership frees it, and the pointers handed
 * back are for access only. A sheet calls footer first and then passes the returned status label
 * to showStatus whenever its message changes.
 */
#include "UI/Repositories/LibrarySheetParts.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/AI/AISheetParts.h"
#include "UI/AI/SheetIconTile.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/RoundedPanel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget* LibrarySheetParts::header(const QString& symbol, const QString& title, const QString& subtitleText,
                                   QWidget* parent, QLabel** subtitle) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(12);
    // The tile receives functions of a palette, not finished colours, so the accent can be worked
    // out again for another palette. The background is the same accent at 0.14 opacity.
    const auto accent = [](const QPalette& palette) { return StandardColors::accent(palette); };
    row->addWidget(new SheetIconTile(
        symbol, {.tileSize = 36, .symbolSize = 16, .cornerRadius = 10},
        [accent](const QPalette& palette, const QRectF&) { return QBrush(KelvoTheme::withOpacity(accent(palette), 0.14)); },
        accent, header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = AISheetParts::label(title, 15, QFont::DemiBold, false, header);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    texts->addWidget(titleLabel);
    QLabel* subtitleLabel = AISheetParts::label(subtitleText, 12, QFont::Normal, true, header);
    subtitleLabel->setObjectName(QStringLiteral("sheetSubtitle"));
    subtitleLabel->setWordWrap(true);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    // The caller may pass null when it has no need to change the subtitle later. The label still
    // belongs to the header.
    if (subtitle) *subtitle = subtitleLabel;
    return header;
}

QWidget* LibrarySheetParts::optionsBand(QWidget* parent) {
    return new RoundedPanel(
        0, [](const QPalette& palette) { return KelvoTheme::withOpacity(AISheetParts::controlBackground(palette), 0.4); },
        [](const QPalette&) { return QColor(Qt::transparent); }, parent);
}

LibrarySheetParts::Footer LibrarySheetParts::footer(QDialog& sheet, const QString& statusObjectName,
                                                    const QString& confirmTitle) {
    Footer parts{.widget = new QWidget(&sheet)};
    auto* row = new QHBoxLayout(parts.widget);
    row->setContentsMargins(18, 12, 18, 12);
    parts.status = AISheetParts::label({}, 12, QFont::Normal, true, parts.widget);
    parts.status->setObjectName(statusObjectName);
    row->addWidget(parts.status);
    row->addStretch();
    auto* cancel = new QPushButton(QObject::tr("Cancel"), parts.widget);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one takes
    // over Return. Turning that off here leaves Return with the confirming button.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    row->addWidget(cancel);
    // Unlike "Cancel", this button is connected to nothing here; the caller gets it in the result
    // and decides what confirming does.
    parts.confirm = new ProminentButton(confirmTitle, parts.widget);
    parts.confirm->setObjectName(QStringLiteral("confirmButton"));
    parts.confirm->setDefault(true);
    row->addWidget(parts.confirm);
    return parts;
}

void LibrarySheetParts::showStatus(QLabel& status, const QString& text, bool reportsChoice) {
    status.setText(text);
    if (reportsChoice) {
        SheetStyle::showAsSecondaryText(status);
        return;
    }
    QPalette tertiary = status.palette();
    // The colour is derived from the parent's palette because an earlier call may already have
    // changed the label's own text colour. A label without a parent falls back to its own palette.
    const QWidget* surroundings = status.parentWidget() ? status.parentWidget() : &status;
    tertiary.setColor(QPalette::WindowText, ForegroundStyle::tertiary(surroundings->palette()));
    status.setPalette(tertiary);
}

QString LibrarySheetParts::counted(qsizetype count, const char* one, const char* many) {
    // Only a count of exactly 1 takes the singular, so zero reads "0 repositories". Both words are
    // read as Latin-1.
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
}
