#include "UI/Dialogs/ConfirmationDialog.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/DesignSystem/FittedText.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int dialogWidth = 420;
constexpr QMargins dialogMargins(20, 18, 20, 16);

// How many lines each text shows at most. The texts carry branch names, stash messages and paths, which can
// run to megabytes: past these lines a text ends with "…", and only what shows is ever laid out.
constexpr int headingLineLimit = 3;
constexpr int messageLineLimit = 8;
constexpr int noteLineLimit = 4;

// Texts wrap at one width, so every confirmation is as wide as the next whatever its branch names.
LineLimitedLabel* wrappedLabel(int lineLimit, const QFont& font, const char* objectName, QWidget* parent) {
    auto* label = new LineLimitedLabel(lineLimit, font, objectName, parent);  // plain text: names are data, never markup
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFixedWidth(dialogWidth - dialogMargins.left() - dialogMargins.right());
    return label;
}

} // namespace

ConfirmationDialog::ConfirmationDialog(const QString& windowTitle, QWidget* parent) : QDialog(parent) {
    // A title can name a path or a ref too; no title bar shows more than the widest line.
    setWindowTitle(FittedText::cutToRow(windowTitle, int(RowText::widestLine)));
    setWindowModality(Qt::WindowModal);

    QFont headingFont = font();
    headingFont.setPixelSize(14);
    headingFont.setWeight(QFont::DemiBold);
    m_heading = wrappedLabel(headingLineLimit, headingFont, "dialogHeading", this);
    m_message = wrappedLabel(messageLineLimit, font(), "dialogMessage", this);
    m_note = wrappedLabel(noteLineLimit, font(), "dialogNote", this);
    keepTextReadable(*m_note, [](const QPalette&) { return KelvoTheme::coralSignal(); });
    m_note->hide();

    m_choices = new QVBoxLayout;
    m_choices->setSpacing(6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(dialogMargins);
    layout->setSpacing(8);
    layout->addWidget(m_heading);
    layout->addWidget(m_message);
    layout->addWidget(m_note);
    layout->addSpacing(8);
    layout->addLayout(m_choices);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ConfirmationDialog::setHeading(const QString& text) { m_heading->setFullText(text); }

void ConfirmationDialog::setMessage(const QString& text) { m_message->setFullText(text); }

void ConfirmationDialog::setNote(const QString& text) {
    m_note->setFullText(text);
    m_note->setVisible(!text.isEmpty());
}

QPushButton* ConfirmationDialog::addChoice(const QString& caption, const QString& objectName, ChoiceRole role,
                                           std::function<void()> action) {
    auto* button = new QPushButton(this);
    // "&" in a caption is a mnemonic marker to a button; a branch name keeps its own.
    button->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setMinimumHeight(28);
    if (role == ChoiceRole::destructive) keepButtonTitleColor(*button, [](const QPalette&) { return KelvoTheme::coralSignal(); });
    connect(button, &QPushButton::clicked, this, [this, role, action = std::move(action)] {
        if (action) action();
        if (role == ChoiceRole::cancel)
            reject();
        else
            accept();
    });
    m_choices->addWidget(button);
    return button;
}
