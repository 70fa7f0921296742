/*
 * Builds the centred welcome page and wires its actions to the store. The constructor does nearly
 * all the work: it makes the tile, texts and buttons, stacks them in one column and connects the
 * clicks. Opening a local repository calls a panel directly, while the other actions only set a
 * flag in the store. The New Folder link has its colour baked into an icon and a style sheet, so
 * changeEvent builds both again when the palette changes.
 */
#include "UI/Repositories/LibraryWelcomeView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/KelvoTidalMark.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Support/OpenLocalRepositoryPanel.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The brand mark on its deep-blue tile.
class BrandTile final : public QWidget {
public:
    explicit BrandTile(QWidget* parent) : QWidget(parent) {
        setFixedSize(72, 72);
        auto* mark = new KelvoTidalMark(44, false, this);
        // Centres the mark: 14 + 44 + 14 fills the 72-pixel side. The gradient and the rounded
        // rectangle in paintEvent repeat that 72, so a new tile size has to be changed in all of
        // these places.
        mark->setGeometry(14, 14, 44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(QPointF(0, 0), QPointF(72, 72));
        gradient.setColorAt(0, KelvoTheme::abyss());
        gradient.setColorAt(1, QColor::fromRgbF(0.06f, 0.16f, 0.30f));
        // Only the rounded shape is filled. The corners stay transparent, which lets the drop
        // shadow follow the curve instead of a square.
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, 72, 72), 20, 20);
        painter.fillPath(path, gradient);
    }
};

// Makes one of the page's main buttons at a fixed size. The object name gives each a stable handle
// for lookups.
DesignButton* welcomeButton(const QString& title, const QString& symbol, DesignButton::Kind kind, const char* objectName,
                            QWidget* parent) {
    auto* button = new DesignButton(title, kind, parent);
    button->setObjectName(objectName);
    button->setSymbol(symbol);
    button->setTextFont(DesignFonts::system(13, QFont::Medium));
    // The large size of the welcome's buttons: room around the title, beyond the compact size of toolbars.
    const QSize compact = button->sizeHint();
    // The hint has to be taken after the symbol and font are set, as both can change it. A compact
    // size of 120 by 24 becomes 132 by 34. Being fixed, the button does not grow if its title or
    // font is changed later.
    button->setFixedSize(compact.width() + 12, compact.height() + 10);
    return button;
}

}  // namespace

LibraryWelcomeView::LibraryWelcomeView(WorkspaceStore& store, QWidget* parent) : QWidget(parent) {
    setObjectName("libraryWelcomeView");
    auto* tile = new BrandTile(this);
    auto* shadow = new QGraphicsDropShadowEffect(tile);
    shadow->setColor(KelvoTheme::withOpacity(KelvoTheme::cobalt(), 0.28));
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    // The tile takes ownership of the effect. The offset of 6 moves the shadow straight down.
    tile->setGraphicsEffect(shadow);

    QLabel* title = plainTextLabel(QStringLiteral("Welcome to KelvoGit"), DesignFonts::system(20, QFont::DemiBold),
                                   "welcomeTitle", this);
    title->setAlignment(Qt::AlignCenter);
    QLabel* body = plainTextLabel(QStringLiteral("Open an existing local Git repository, clone from a remote URL, or initialize "
                                                 "a new repository. Organize projects into Folders anytime."),
                                  DesignFonts::system(13), "welcomeBody", this);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setFixedWidth(440);
    // Reserves the full height of the wrapped text, so the layout cannot squeeze its last line
    // away. This must follow setWordWrap and the font, because a label only has a height for a
    // given width once wrapping is on.
    body->setMinimumHeight(body->heightForWidth(440));
    // Using a palette role rather than a fixed colour keeps the muted text in step with the
    // appearance without any code in changeEvent.
    body->setForegroundRole(QPalette::PlaceholderText);

    auto* open = welcomeButton(QStringLiteral("Open Local Repository\u2026"), QStringLiteral("folder.badge.plus"),
                               DesignButton::Kind::prominent, "welcomeOpenLocal", this);
    auto* scan = welcomeButton(QStringLiteral("Scan Folder\u2026"), QStringLiteral("folder.badge.magnifyingglass"),
                               DesignButton::Kind::bordered, "welcomeScan", this);
    auto* clone = welcomeButton(QStringLiteral("Clone Repository\u2026"), QStringLiteral("arrow.down.doc"),
                                DesignButton::Kind::bordered, "welcomeClone", this);
    auto* github = welcomeButton(QStringLiteral("Create on GitHub\u2026"), QStringLiteral("globe"), DesignButton::Kind::bordered,
                                 "welcomeCreateOnGitHub", this);
    // A link rather than a button: accent-coloured text and symbol, nothing around them.
    auto* newFolder = m_newFolder = new QPushButton(QStringLiteral("New Folder\u2026"), this);
    newFolder->setObjectName("welcomeNewFolder");
    newFolder->setFlat(true);
    newFolder->setCursor(Qt::PointingHandCursor);
    newFolder->setFont(DesignFonts::system(12));
    // Needs m_newFolder, assigned just above, as it writes the icon and style sheet through that
    // member.
    refreshNewFolderColors();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Equal stretches at both ends keep the row of buttons centred; the column below uses the same
    // pair to centre the page vertically.
    buttons->addStretch();
    for (QWidget* button : {static_cast<QWidget*>(open), static_cast<QWidget*>(scan), static_cast<QWidget*>(clone),
                            static_cast<QWidget*>(github)})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    // The automatic spacing is off, so the gaps between the parts are exactly those added by hand
    // below.
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(tile, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(body, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addLayout(buttons);
    layout->addSpacing(20 + 4);
    layout->addWidget(newFolder, 0, Qt::AlignHCenter);
    layout->addStretch();

    // No target folder: the store puts the added repository into the folder the library's filter selects, if any.
    connect(open, &QPushButton::clicked, this, [this, &store] { presentOpenLocalRepositoryPanel(*window(), store, std::nullopt); });
    // The lambdas hold the store by reference, so it must outlive this view. Passing `this` as
    // context ends the connections when the view is destroyed.
    connect(scan, &QPushButton::clicked, this, [&store] { store.setIsScanRepositoriesSheetPresented(true); });
    connect(clone, &QPushButton::clicked, this, [&store] { store.setIsCloneSheetPresented(true); });
    connect(github, &QPushButton::clicked, this, [&store] { store.setIsCreateGitHubRepoSheetPresented(true); });
    connect(newFolder, &QPushButton::clicked, this, [&store] { store.setIsNewFolderSheetPresented(true); });
}

// The base class handles the event first. Only a palette change matters here, since the accent is
// derived from the palette.
void LibraryWelcomeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refreshNewFolderColors();
}

// Computes the accent once and uses it for both parts, so symbol and text always match. name()
// writes it as #rrggbb, for example #3366cc for 51, 102, 204, and drops any transparency. The
// pixmap is drawn for the pixel ratio in force at the time of the call.
void LibraryWelcomeView::refreshNewFolderColors() {
    const QColor accent = ForegroundStyle::signal(StandardColors::accent(palette()), palette());
    m_newFolder->setIcon(QIcon(symbolPixmap(u"folder.badge.plus", QSizeF(13, 13), accent, devicePixelRatioF())));
    m_newFolder->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                   .arg(accent.name()));
}
