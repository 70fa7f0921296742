#include "UI/Dialogs/ConfirmationDialog.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int dialogWidth = 420;
constexpr QMargins dialogMargins(20, 18, 20, 16);

// Texts wrap at one width, so every confirmation is as wide as the next whatever its branch names.
QLabel* wrappedLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);  // branch names are data, never markup
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFixedWidth(dialogWidth - dialogMargins.left() - dialogMargins.right());
    return label;
}

} // namespace

ConfirmationDialog::ConfirmationDialog(const QString& windowTitle, QWidget* parent) : QDialog(parent) {
    setWindowTitle(windowTitle);
    setWindowModality(Qt::WindowModal);

    m_heading = wrappedLabel(QStringLiteral("dialogHeading"), this);
    QFont headingFont = m_heading->font();
    headingFont.setPixelSize(14);
    headingFont.setWeight(QFont::DemiBold);
    m_heading->setFont(headingFont);

    m_message = wrappedLabel(QStringLiteral("dialogMessage"), this);
    m_note = wrappedLabel(QStringLiteral("dialogNote"), this);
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

void ConfirmationDialog::setHeading(const QString& text) { m_heading->setText(text); }

void ConfirmationDialog::setMessage(const QString& text) { m_message->setText(text); }

void ConfirmationDialog::setNote(const QString& text) {
    m_note->setText(text);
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
