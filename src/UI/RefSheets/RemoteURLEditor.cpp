/*
 * Lets the user change one URL and reports what happens through signals, without storing anything
 * itself. Each change of the text is sent out as it is typed, so the owner holds the current URL
 * by the time the save signal, which carries none, arrives. Closing the editor is also left to the
 * owner.
 */
#include "UI/RefSheets/RemoteURLEditor.h"

#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RemoteURLEditor::RemoteURLEditor(const QString& remoteName, const QString& url, QWidget* parent) : QWidget(parent) {
    setObjectName("remoteURLEditor");
    auto* column = new QVBoxLayout(this);
    // The left and top insets equal those of the painted row in RemoteRowDelegate, so the cloud
    // and name keep their left edge when editing starts.
    column->setContentsMargins(14, 4, 14, 6);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new SymbolView(QStringLiteral("cloud"), 14,
                                  [](const QPalette& palette) { return StandardColors::accent(palette); }, this));
    top->addWidget(plainTextLabel(remoteName, DesignFonts::system(13, QFont::DemiBold), "editedRemoteName", this));
    top->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("cancelEditButton");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &RemoteURLEditor::cancelled);
    top->addWidget(cancel);
    m_saveButton = new DesignButton(QStringLiteral("Save URL"), DesignButton::Kind::prominent, this);
    m_saveButton->setObjectName("saveURLButton");
    // Keeps the dialog from pressing this button on Return by itself; the field's own handler
    // below does the saving.
    m_saveButton->setAutoDefault(false);
    connect(m_saveButton, &QPushButton::clicked, this, &RemoteURLEditor::saved);
    top->addWidget(m_saveButton);
    column->addLayout(top);

    m_field = new QLineEdit(url, this);
    m_field->setObjectName("remoteURLField");
    m_field->setPlaceholderText(QStringLiteral("Remote URL (SSH or HTTPS)"));
    m_field->setFont(DesignFonts::monospaced(11.5));
    // Connected after the field got its text, so the initial URL is not reported as an edit.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_saveButton->setEnabled(!text.trimmed().isEmpty());
        emit urlEdited(text);
    });
    // Return in the field saves, as the button would.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // The field sends returnPressed whatever the button's state, so a blank URL has to be
        // stopped here.
        if (m_saveButton->isEnabled()) emit saved();
    });
    // The starting text caused no textChanged here, so the button's first state is set by hand.
    m_saveButton->setEnabled(!url.trimmed().isEmpty());
    column->addWidget(m_field);
}
