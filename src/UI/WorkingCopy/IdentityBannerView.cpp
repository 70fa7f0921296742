/*
 * Compares the git e-mail in use with the one expected for the active repository and offers to
 * switch. The store's signals lead to one refresh, which reads both identities again and rewrites
 * the detail line and the button. A click hands the expected profile to the store, and the banner
 * changes only when the store reports back.
 */
#include "UI/WorkingCopy/IdentityBannerView.h"

#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/Sheets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

IdentityBannerView::IdentityBannerView(WorkspaceStore& store, QWidget* parent)
    : WorkingCopyBanner(orangeTint, 0.09, {12, 6, 12, 6}, parent),
      m_store(store),
      m_detail(new ElidedLabel(Qt::ElideRight, this)),
      m_switch(new CompactButton({}, CompactButton::Look::prominent, CompactButton::Size::mini, this)) {
    setObjectName(QStringLiteral("identityBanner"));
    m_detail->setObjectName(QStringLiteral("identityBannerDetail"));
    m_detail->setFont(DesignFonts::monospaced(10));
    // This label is not made by secondaryLabel(), so it is registered by hand to have its color
    // follow the palette.
    useSecondaryColor(m_detail);
    m_switch->setObjectName(QStringLiteral("switchIdentityButton"));
    m_switch->setTint(orangeTint(palette()));

    addSymbol(QStringLiteral("person.badge.key.fill"), 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* title = plainLabel(DesignFonts::system(11, QFont::DemiBold));
    title->setText(QStringLiteral("Folder Identity Mismatch"));
    texts->addWidget(title);
    texts->addWidget(m_detail);
    row().addLayout(texts, 1);
    row().addSpacing(4);
    row().addWidget(m_switch);

    // The expected profile is looked up at the click and not captured earlier, so the one applied
    // belongs to the repository active at that moment. If there is none, the click does nothing.
    connect(m_switch, &QPushButton::clicked, this, [this] {
        if (const auto expected = m_store.expectedIdentityForActiveRepo())
            m_store.applyIdentityProfileToActiveRepo(*expected);
    });
    for (const auto signal : {&WorkspaceStore::activeRepoIdentityChanged, &WorkspaceStore::identityProfilesChanged,
                              &WorkspaceStore::logicalFoldersChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::isApplyingIdentityProfileChanged})
        connect(&m_store, signal, this, &IdentityBannerView::refresh);
    refresh();
}

void IdentityBannerView::refresh() {
    const auto expected = m_store.expectedIdentityForActiveRepo();
    const QString current = m_store.activeRepoIdentity().userEmail;
    const QString expectedEmail = expected ? expected->userEmail : QString();
    // One line: a long address is shortened rather than pushing the button out.
    m_detail->setFullText(QStringLiteral("Current: %1 \u00B7 Expected: %2")
                              .arg(current.isEmpty() ? QStringLiteral("(unset)") : current, expectedEmail));
    QString label = expected ? expected->label : QString();
    // A single & in button text marks a shortcut letter and is not drawn, so it is doubled: "R&D"
    // is passed as "R&&D" and reads "R&D". The replacement changes the local copy of the label
    // only.
    m_switch->setText(QStringLiteral("Switch to ") + label.replace(u'&', QStringLiteral("&&")));
    m_switch->setEnabled(!m_store.isApplyingIdentityProfile());
}
