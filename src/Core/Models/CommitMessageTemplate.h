#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A style for generated commit messages. The workspace file stores the user's list of templates in the
// JSON form below, so its keys and their meaning never change.
struct CommitMessageTemplate {
    QUuid id = QUuid::createUuid();
    QString name;
    QString shortLabel;      // shown on the generate control; lower-cased it picks the offline style
    QString systemPrompt;
    QString exampleOutput;   // kept and compared, never sent anywhere

    // The four built-in templates, with fixed ids, in this order.
    static const QList<CommitMessageTemplate>& defaults();

    // An object with the keys id (upper-case UUID), name, shortLabel, systemPrompt and exampleOutput.
    QJsonObject toJson() const;
    // Needs all five keys with string values and an id in the 8-4-4-4-12 form (either case); other keys
    // are ignored. Anything else gives no template.
    static std::optional<CommitMessageTemplate> fromJson(const QJsonValue&);

    bool operator==(const CommitMessageTemplate&) const = default;
};
size_t qHash(const CommitMessageTemplate&, size_t seed = 0);
