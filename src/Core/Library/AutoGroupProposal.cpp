/*
 * Converts grouping strategies to and from their text and hashes the grouping records. One table
 * serves both directions of the conversion, and the strategy's hash is taken from the same text.
 * The hashes cover the fields that operator== compares, so equal records hash alike.
 */
#include "Core/Library/AutoGroupProposal.h"

#include <QHashFunctions>

namespace {

struct StrategyRow {
    AutoGroupStrategy strategy;
    const char16_t* rawValue;
};

constexpr StrategyRow strategyRows[] = {
    {AutoGroupStrategy::smart, u"Smart (Both)"},
    {AutoGroupStrategy::parentFolder, u"Parent Folder"},
    {AutoGroupStrategy::namePrefix, u"Name Prefix"},
};

}  // namespace

QString rawValue(AutoGroupStrategy strategy) {
    // A strategy added to the enum needs a row here too; without one it gives an empty text and
    // cannot be read back.
    for (const StrategyRow& row : strategyRows) {
        if (row.strategy == strategy) return QString::fromUtf16(row.rawValue);
    }
    return {};
}

std::optional<AutoGroupStrategy> autoGroupStrategyFromRawValue(QStringView text) {
    for (const StrategyRow& row : strategyRows) {
        if (text == QStringView(row.rawValue)) return row.strategy;
    }
    return std::nullopt;
}

const QList<AutoGroupStrategy>& allAutoGroupStrategies() {
    static const QList<AutoGroupStrategy> strategies{AutoGroupStrategy::smart, AutoGroupStrategy::parentFolder,
                                                     AutoGroupStrategy::namePrefix};
    return strategies;
}

size_t qHash(AutoGroupStrategy strategy, size_t seed) { return qHash(rawValue(strategy), seed); }

size_t qHash(const AutoGroupSource& source, size_t seed) {
    return qHashMulti(seed, static_cast<int>(source.kind), source.text);
}

size_t qHash(const AutoGroupProposal& proposal, size_t seed) {
    // A missing folder id is hashed like a null QUuid; such a collision is harmless because
    // operator== still tells them apart.
    size_t hash = qHashMulti(seed, proposal.id, proposal.folderName, proposal.detail, proposal.source,
                             proposal.isRootContainer, proposal.existingFolderID.value_or(QUuid()));
    // Each result seeds the next, so the order of the repositories changes the hash, as it changes
    // equality.
    for (const RepositoryItem& repository : proposal.repositories) hash = qHash(repository, hash);
    return hash;
}
