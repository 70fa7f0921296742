#include "Core/Models/FolderCatalog.h"

#include <QHashFunctions>

#include <array>

namespace {

// Each table is in declaration order, so a case's row is its position.
struct TintRow {
    const char* rawValue;
    const char* label;
    FolderTintRGB rgb;
};

constexpr std::array<TintRow, 14> tintRows{{
    {"ocean", "Ocean Blue", {0.145, 0.388, 0.922}},
    {"sky", "Sky Cyan", {0.055, 0.647, 0.914}},
    {"teal", "Teal", {0.078, 0.722, 0.651}},
    {"mint", "Mint", {0.18, 0.8, 0.62}},
    {"emerald", "Emerald", {0.063, 0.725, 0.506}},
    {"lime", "Lime", {0.518, 0.8, 0.086}},
    {"yellow", "Gold", {0.918, 0.702, 0.031}},
    {"amber", "Amber", {0.957, 0.545, 0.125}},
    {"coral", "Coral", {0.96, 0.42, 0.341}},
    {"crimson", "Crimson", {0.886, 0.22, 0.267}},
    {"pink", "Rose Pink", {0.925, 0.282, 0.6}},
    {"purple", "Purple", {0.659, 0.333, 0.969}},
    {"indigo", "Indigo", {0.388, 0.4, 0.945}},
    {"slate", "Slate", {0.52, 0.56, 0.62}},
}};

const TintRow& row(FolderTint tint) {
    return tintRows[static_cast<size_t>(tint)];
}

struct SortOrderRow {
    const char16_t* rawValue;
    const char* symbolName;
};

constexpr std::array<SortOrderRow, 5> sortOrderRows{{
    {u"Manual", "line.3.horizontal"},
    {u"Name (A\u2013Z)", "textformat.abc"},
    {u"Name (Z\u2013A)", "textformat.abc"},
    {u"Most Repositories", "number"},
    {u"Recent Activity", "clock"},
}};

const SortOrderRow& row(FolderSortOrder order) {
    return sortOrderRows[static_cast<size_t>(order)];
}

constexpr std::array<const char*, 9> categoryRows{
    "All", "Dev", "Food", "Health", "Science", "Finance", "Business", "Nature", "Media"};

template <typename Enum, size_t N, typename Row, typename RawOf>
std::optional<Enum> findByRawValue(const std::array<Row, N>& rows, QStringView text, RawOf rawOf) {
    for (size_t i = 0; i < N; ++i) {
        if (text == rawOf(rows[i])) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

template <typename Enum, size_t N, typename Row>
QList<Enum> allCasesOf(const std::array<Row, N>&) {
    QList<Enum> cases;
    cases.reserve(N);
    for (size_t i = 0; i < N; ++i) cases.append(static_cast<Enum>(i));
    return cases;
}

} // namespace

QString rawValue(FolderTint tint) {
    return QString::fromLatin1(row(tint).rawValue);
}

std::optional<FolderTint> folderTintFromRawValue(QStringView text) {
    return findByRawValue<FolderTint>(tintRows, text, [](const TintRow& r) { return QLatin1StringView(r.rawValue); });
}

QString label(FolderTint tint) {
    return QString::fromLatin1(row(tint).label);
}

const QList<FolderTint>& allFolderTints() {
    static const QList<FolderTint> cases = allCasesOf<FolderTint>(tintRows);
    return cases;
}

FolderTintRGB rgb(FolderTint tint) {
    return row(tint).rgb;
}

QColor color(FolderTint tint) {
    const FolderTintRGB& c = row(tint).rgb;
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), 1.0f);
}

QString rawValue(FolderSortOrder order) {
    return QString::fromUtf16(row(order).rawValue);
}

std::optional<FolderSortOrder> folderSortOrderFromRawValue(QStringView text) {
    return findByRawValue<FolderSortOrder>(sortOrderRows, text,
                                           [](const SortOrderRow& r) { return QStringView(r.rawValue); });
}

QString symbolName(FolderSortOrder order) {
    return QString::fromLatin1(row(order).symbolName);
}

const QList<FolderSortOrder>& allFolderSortOrders() {
    static const QList<FolderSortOrder> cases = allCasesOf<FolderSortOrder>(sortOrderRows);
    return cases;
}

QString rawValue(FolderIconCategory category) {
    return QString::fromLatin1(categoryRows[static_cast<size_t>(category)]);
}

std::optional<FolderIconCategory> folderIconCategoryFromRawValue(QStringView text) {
    return findByRawValue<FolderIconCategory>(categoryRows, text,
                                              [](const char* r) { return QLatin1StringView(r); });
}

const QList<FolderIconCategory>& allFolderIconCategories() {
    static const QList<FolderIconCategory> cases = allCasesOf<FolderIconCategory>(categoryRows);
    return cases;
}

bool FolderIconEntry::matches(QStringView query) const {
    const QString needle = query.trimmed().toString().toLower();
    if (needle.isEmpty()) return true;
    return label.toLower().contains(needle) || symbol.toLower().contains(needle)
        || rawValue(category).toLower().contains(needle) || keywords.toLower().contains(needle);
}

size_t qHash(const FolderIconEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.symbol, entry.label, static_cast<int>(entry.category), entry.keywords);
}

namespace FolderIconCatalog {

const QList<FolderIconEntry>& allEntries() {
    using C = FolderIconCategory;
    static const QList<FolderIconEntry> entries{
        {"folder.fill", "Folder", C::dev, "directory project"},
        {"terminal.fill", "Terminal / CLI", C::dev, "shell console command script"},
        {"chevron.left.forwardslash.chevron.right", "Code / Web Dev", C::dev, "html source frontend programming"},
        {"cpu.fill", "CPU / Hardware", C::dev, "chip embedded iot processor"},
        {"server.rack", "Backend / Server", C::dev, "api infrastructure datacenter hosting"},
        {"externaldrive.fill", "Database / Storage", C::dev, "sql data disk backup"},
        {"network", "Network / Infra", C::dev, "internet lan protocol topology"},
        {"cloud.fill", "Cloud / DevOps", C::dev, "deploy saas serverless hosting"},
        {"globe", "Web / Globe", C::dev, "website internet browser www"},
        {"iphone", "iOS / Mobile", C::dev, "phone app smartphone android"},
        {"ipad", "Tablet / iPad", C::dev, "ipados touch mobile"},
        {"macbook", "macOS / Laptop", C::dev, "mac desktop notebook"},
        {"desktopcomputer", "Desktop / Workstation", C::dev, "pc monitor computer"},
        {"applewatch", "Watch / Wearable", C::dev, "smartwatch watchos fitness"},
        {"hammer.fill", "Build / Tools", C::dev, "compile make tooling"},
        {"wrench.and.screwdriver.fill", "Utilities / Maintenance", C::dev, "fix repair config settings"},
        {"gearshape.2.fill", "Automation / Engine", C::dev, "gears workflow pipeline ci"},
        {"cube.fill", "3D / Modeling", C::dev, "graphics render mesh"},
        {"shippingbox.fill", "Package / SDK", C::dev, "library module dependency framework"},
        {"puzzlepiece.fill", "Plugin / Extension", C::dev, "addon integration module"},
        {"sparkles", "AI / Magic", C::dev, "llm ml agent neural"},
        {"brain.head.profile", "Machine Learning / Brain", C::dev, "neural model training cognition"},

        {"fork.knife", "Food / Restaurant", C::food, "dining meal kitchen menu eat"},
        {"cup.and.saucer.fill", "Cafe / Coffee", C::food, "espresso tea bakery breakfast"},
        {"mug.fill", "Coffee / Hot Drinks", C::food, "mug tea latte"},
        {"takeoutbag.and.cup.and.straw.fill", "Takeout / Fast Food", C::food, "delivery burger snack drinks"},
        {"wineglass.fill", "Wine / Bar", C::food, "drinks cocktail winery nightlife"},
        {"carrot.fill", "Groceries / Vegan", C::food, "vegetables produce farm healthy"},
        {"birthday.cake.fill", "Bakery / Events", C::food, "cake dessert party celebration"},
        {"box.truck.fill", "Delivery / Logistics", C::food, "shipping truck freight courier"},
        {"bicycle", "Bike / Courier", C::food, "cycling rider delivery"},
        {"scooter", "Scooter / Mobility", C::food, "micromobility ride rental"},

        {"pills.fill", "Medicine / Pharmacy", C::health, "drugs pills prescription"},
        {"cross.case.fill", "Healthcare / Clinic", C::health, "medical hospital emergency"},
        {"stethoscope", "Doctor / Diagnostics", C::health, "physician checkup patient"},
        {"heart.fill", "Health / Wellness", C::health, "care love cardio"},
        {"waveform.path.ecg", "Cardiology / Monitoring", C::health, "ecg heartbeat vitals pulse"},
        {"syringe.fill", "Vaccine / Injection", C::health, "vaccination needle shot"},
        {"bandage.fill", "First Aid / Care", C::health, "bandage wound injury"},
        {"figure.run", "Fitness / Running", C::health, "sport exercise workout"},
        {"dumbbell.fill", "Gym / Training", C::health, "weights strength workout"},

        {"flask.fill", "Chemistry / Lab", C::science, "experiment research reagent"},
        {"testtube.2", "Biology / Testing", C::science, "samples lab assay"},
        {"atom", "Physics / Atom", C::science, "quantum particle nuclear"},
        {"microbe.fill", "Microbiology / Germs", C::science, "bacteria virus microbe"},
        {"bolt.fill", "Energy / Power", C::science, "electric battery voltage"},
        {"flame.fill", "Heat / Combustion", C::science, "fire hot burn"},
        {"sun.max.fill", "Solar / Climate", C::science, "sun weather renewable"},
        {"moon.stars.fill", "Astronomy / Space", C::science, "night stars cosmos"},

        {"dollarsign.circle.fill", "Finance / USD", C::finance, "money dollar payments"},
        {"eurosign.circle.fill", "Finance / EUR", C::finance, "money euro europe"},
        {"bitcoinsign.circle.fill", "Crypto / Bitcoin", C::finance, "blockchain web3 token"},
        {"creditcard.fill", "Payments / Cards", C::finance, "checkout billing card"},
        {"banknote.fill", "Cash / Banking", C::finance, "money bills currency"},
        {"chart.line.uptrend.xyaxis", "Trading / Growth", C::finance, "stocks market analytics"},
        {"chart.pie.fill", "Budget / Reports", C::finance, "statistics dashboard accounting"},
        {"building.columns.fill", "Bank / Institution", C::finance, "government treasury legal"},
        {"wallet.pass.fill", "Wallet / Passes", C::finance, "tickets loyalty cards"},
        {"percent", "Tax / Discounts", C::finance, "interest rates sale"},

        {"cart.fill", "E-Commerce / Shop", C::business, "store checkout retail"},
        {"bag.fill", "Retail / Fashion", C::business, "shopping clothing boutique"},
        {"storefront.fill", "Store / Marketplace", C::business, "shop merchant local"},
        {"tag.fill", "Pricing / Labels", C::business, "price sale product"},
        {"briefcase.fill", "Work / Client", C::business, "job consulting office agency"},
        {"building.2.fill", "Company / Enterprise", C::business, "corporate office headquarters"},
        {"person.2.fill", "Team / People", C::business, "hr crm users social"},
        {"megaphone.fill", "Marketing / Ads", C::business, "campaign promotion announcement"},
        {"doc.text.fill", "Documents / Legal", C::business, "contracts paperwork docs"},
        {"calendar", "Planning / Schedule", C::business, "events booking dates"},

        {"fish.fill", "Ocean / Marine", C::nature, "sea diving reef creatures silverbrook"},
        {"tortoise.fill", "Wildlife / Reptiles", C::nature, "turtle slow animals"},
        {"bird.fill", "Birds / Wildlife", C::nature, "aviary feathers animals"},
        {"pawprint.fill", "Pets / Animals", C::nature, "dog cat vet"},
        {"leaf.fill", "Ecology / Green", C::nature, "plants sustainability environment"},
        {"tree.fill", "Forest / Outdoors", C::nature, "trees park hiking"},
        {"water.waves", "Ocean / Water", C::nature, "sea dive waves beach"},
        {"drop.fill", "Water / Utilities", C::nature, "rain liquid hydration"},
        {"airplane", "Travel / Flights", C::nature, "airline trip aviation"},
        {"car.fill", "Automotive / Cars", C::nature, "vehicle driving mobility"},
        {"ferry.fill", "Shipping / Ferry", C::nature, "boat maritime port"},
        {"map.fill", "Maps / Navigation", C::nature, "gps location geo"},
        {"house.fill", "Real Estate / Smart Home", C::nature, "property housing automation"},

        {"camera.fill", "Photography / Camera", C::media, "photo lens shoot"},
        {"photo.fill", "Images / Gallery", C::media, "pictures assets design"},
        {"video.fill", "Video / Streaming", C::media, "film movie recording"},
        {"music.note", "Music / Audio", C::media, "song sound playlist"},
        {"headphones", "Podcast / Listening", C::media, "audio headset sound"},
        {"mic.fill", "Voice / Recording", C::media, "microphone podcast speech"},
        {"paintbrush.fill", "Design / Art", C::media, "paint creative ui"},
        {"gamecontroller.fill", "Games / Gaming", C::media, "console play esports"},
        {"book.fill", "Books / Education", C::media, "reading learning library"},
        {"lock.shield.fill", "Security / Auth", C::media, "privacy cyber vault"},
        {"key.fill", "Keys / Secrets", C::media, "password credentials access"},
        {"bell.fill", "Notifications / Alerts", C::media, "reminders push alarm"},
        {"star.fill", "Favorites / Featured", C::media, "starred rating highlight"},
        {"bookmark.fill", "Bookmarks / Saved", C::media, "reading later reference"},
    };
    return entries;
}

const QList<FolderIconEntry>& quickMenuEntries() {
    // Catalogue positions counted from 1; the two server entries follow the laptop on purpose.
    static const QList<FolderIconEntry> entries = [] {
        constexpr std::array<qsizetype, 20> positions{1, 9, 10, 12, 5, 6, 19, 21, 23, 30,
                                                      33, 42, 50, 52, 60, 64, 70, 82, 86, 92};
        QList<FolderIconEntry> picked;
        picked.reserve(qsizetype(positions.size()));
        for (const qsizetype position : positions) picked.append(allEntries().at(position - 1));
        return picked;
    }();
    return entries;
}

} // namespace FolderIconCatalog
