#include "Core/GitEngine/GitRefspecs.h"

namespace GitRefspecs {

namespace {

std::optional<Refspec> parseOne(QStringView text, bool forPush) {
    Refspec refspec;
    if (text.startsWith(u'+')) {
        refspec.force = true;
        text = text.sliced(1);
    } else if (text.startsWith(u'^')) {
        refspec.negative = true;
        text = text.sliced(1);
    }
    const qsizetype colon = text.lastIndexOf(u':');
    if (refspec.negative && colon >= 0) return std::nullopt;
    if (forPush && text == u":") {
        refspec.matching = true;
        return refspec;
    }
    const QStringView source = colon >= 0 ? text.first(colon) : text;
    const bool destinationIsPattern = colon >= 0 && text.sliced(colon + 1).contains(u'*');
    if (colon >= 0) refspec.destination = text.sliced(colon + 1).toString();
    if (source.contains(u'*')) {
        // A pattern on one side only is malformed; a fetch refspec's pattern needs a destination.
        if ((colon >= 0 && !destinationIsPattern) || (colon < 0 && !refspec.negative && !forPush))
            return std::nullopt;
        refspec.pattern = true;
    } else if (destinationIsPattern) {
        return std::nullopt;
    }
    refspec.source = source == u"@" ? QStringLiteral("HEAD") : source.toString();
    return refspec;
}

// Whether `name` fits `pattern` (one "*"), and what it maps to by `replacement` (one "*") when given.
bool matchesPattern(const QString& pattern, const QString& name, const QString* replacement = nullptr,
                    QString* result = nullptr) {
    const qsizetype star = pattern.indexOf(u'*');
    if (star < 0) return false;
    const QStringView prefix = QStringView(pattern).first(star);
    const QStringView suffix = QStringView(pattern).sliced(star + 1);
    if (name.size() < prefix.size() + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    if (replacement && result) {
        const qsizetype replacementStar = replacement->indexOf(u'*');
        if (replacementStar < 0) return false;
        *result = replacement->first(replacementStar) +
                  name.sliced(prefix.size(), name.size() - prefix.size() - suffix.size()) +
                  replacement->sliced(replacementStar + 1);
    }
    return true;
}

bool isTakenOut(const QList<Refspec>& refspecs, const QString& name) {
    for (const Refspec& refspec : refspecs)
        if (refspec.negative && (refspec.pattern ? matchesPattern(refspec.source, name) : refspec.source == name))
            return true;
    return false;
}

// Git checks a query against the negative refspecs through the sources the other refspecs give it: each
// pattern read backwards from its destination (its source where it has none), and a plain refspec whose
// source is the queried name itself. It does so alike for both directions of the query.
bool queryIsTakenOut(const QList<Refspec>& refspecs, const QString& needle) {
    for (const Refspec& refspec : refspecs) {
        if (refspec.negative) continue;
        QString source;
        if (refspec.pattern) {
            if (!matchesPattern(refspec.destination.value_or(refspec.source), needle, &refspec.source, &source))
                continue;
        } else if (refspec.matching || refspec.source == needle) {
            source = needle;
        } else {
            continue;
        }
        if (isTakenOut(refspecs, source)) return true;
    }
    return false;
}

struct Query {
    QString found;
    bool force = false;
};

std::optional<Query> query(const QList<Refspec>& refspecs, const QString& needle, bool findSource) {
    if (queryIsTakenOut(refspecs, needle)) return std::nullopt;
    for (const Refspec& refspec : refspecs) {
        if (!refspec.destination || refspec.negative) continue;
        const QString& key = findSource ? *refspec.destination : refspec.source;
        const QString& value = findSource ? refspec.source : *refspec.destination;
        QString found;
        if (refspec.pattern) {
            if (!matchesPattern(key, needle, &value, &found)) continue;
        } else if (key == needle) {
            found = value;
        } else {
            continue;
        }
        return Query{found, refspec.force};
    }
    return std::nullopt;
}

// Whether the push refspec source `source` names the local branch `branch` as git reads a source while the
// branch is checked out: its full name, the name below "refs/" or "refs/heads/", or HEAD.
bool namesBranch(const QString& source, const QString& branch) {
    static const QString heads = QStringLiteral("refs/heads/");
    return source == u"HEAD" || source == branch || QStringLiteral("refs/") + source == branch ||
           heads + source == branch;
}

}  // namespace

QList<Refspec> parse(const QStringList& values, bool forPush) {
    QList<Refspec> refspecs;
    for (const QString& value : values)
        if (const auto refspec = parseOne(value, forPush)) refspecs.append(*refspec);
    return refspecs;
}

QHash<QString, QList<Refspec>> parseFetchConfiguration(QStringView listing) {
    static constexpr QStringView prefix = u"remote.";
    static constexpr QStringView suffix = u".fetch";
    QHash<QString, QStringList> values;
    for (const QStringView entry : listing.split(u'\0', Qt::SkipEmptyParts)) {
        // "remote.<name>.fetch" and its value, a line feed between them; a remote's name may hold dots.
        const qsizetype newline = entry.indexOf(u'\n');
        if (newline < 0) continue;
        const QStringView key = entry.first(newline);
        if (!key.startsWith(prefix) || !key.endsWith(suffix) || key.size() <= prefix.size() + suffix.size()) continue;
        values[key.sliced(prefix.size(), key.size() - prefix.size() - suffix.size()).toString()].append(
            entry.sliced(newline + 1).toString());
    }
    QHash<QString, QList<Refspec>> refspecs;
    for (auto remote = values.cbegin(); remote != values.cend(); ++remote)
        refspecs.insert(remote.key(), parse(remote.value(), /*forPush*/ false));
    return refspecs;
}

std::optional<Mapping> destinationOf(const QList<Refspec>& refspecs, const QString& source) {
    const auto found = query(refspecs, source, /*findSource*/ false);
    if (!found) return std::nullopt;
    return Mapping{found->found, found->force};
}

std::optional<QString> sourceOf(const QList<Refspec>& refspecs, const QString& destination) {
    const auto found = query(refspecs, destination, /*findSource*/ true);
    if (!found) return std::nullopt;
    return found->found;
}

std::optional<Mapping> pushedDestinationOf(const QList<Refspec>& refspecs, const QString& branch) {
    for (const Refspec& refspec : refspecs) {
        if (refspec.negative) continue;
        QString destination;
        if (refspec.matching) {
            destination = branch;
        } else if (refspec.pattern) {
            const QString& target = refspec.destination.value_or(refspec.source);
            if (!matchesPattern(refspec.source, branch, &target, &destination)) continue;
        } else if (namesBranch(refspec.source, branch)) {
            destination = refspec.destination.value_or(branch);
        } else {
            continue;
        }
        // An empty destination deletes; a push of the branch never does.
        if (destination.isEmpty()) continue;
        if (!destination.startsWith(u"refs/")) destination = QStringLiteral("refs/heads/") + destination;
        return Mapping{destination, refspec.force};
    }
    return std::nullopt;
}

}  // namespace GitRefspecs
