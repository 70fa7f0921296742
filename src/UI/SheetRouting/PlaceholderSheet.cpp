/*
 * Builds a small dialog from a title, an optional detail line, a fixed notice and a Close button.
 * Every way of closing it ends in QDialog's finished signal, which is what SheetRouter listens to
 * in order to clear the property behind a sheet. The sheet itself therefore never touches the
 * store.
 */
#include "UI/SheetRouting/PlaceholderSheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Otherwise QLabel guesses the format, and a title or path that looks like markup would be
    // rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = plainLabel(text, parent);
    QPalette palette = label->palette();
    // Changes a copy of the label's palette, so only this label takes the placeholder colour.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

}  // namespace

PlaceholderSheet::PlaceholderSheet(const QString& sheetName, const QString& title, const QString& detail,
                                   QWidget* parent)
    : QDialog(parent), m_sheetName(sheetName) {
    setObjectName(QStringLiteral("placeholderSheet"));
    setWindowTitle(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(8);

    auto* heading = plainLabel(title, this);
    heading->setObjectName(QStringLiteral("placeholderSheetTitle"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(17);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    if (!detail.isEmpty()) {
        auto* detailLabel = plainLabel(detail, this);
        detailLabel->setObjectName(QStringLiteral("placeholderSheetDetail"));
        detailLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(detailLabel);
    }

    layout->addWidget(secondaryLabel(tr("Not available in this build yet."), this));
    layout->addSpacing(10);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("placeholderSheetClose"));
    close->setDefault(true);
    // Close has the reject role, so the button box reports it as rejected rather than accepted; it
    // then ends the dialog the same way Escape does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    setMinimumWidth(380);
}
