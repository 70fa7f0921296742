#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Git's refspecs ("+refs/heads/*:refs/remotes/origin/*", "^refs/heads/wip", "HEAD:refs/for/main") read and
// applied by git's own rules, for the questions git answers from them without saying how: which ref a push
// of a branch updates and whether it forces, and which remote branch a remote-tracking ref follows. A
// pattern has one "*" on each side and stands for any text, "/" included; a negative refspec ("^") has one
// side, its source, and takes the refs it matches out of every other refspec of its list.
namespace GitRefspecs {

struct Refspec {
    QString source;                      // "@" is read as "HEAD"
    std::optional<QString> destination;  // none when the refspec has no ":"
    bool force = false;                  // a leading "+"
    bool negative = false;               // a leading "^"
    bool pattern = false;                // both sides hold a "*"
    bool matching = false;               // ":" or "+:" in a push refspec: every branch both sides have
    bool operator==(const Refspec&) const = default;
};

// The refspecs of one remote's configuration (`remote.<name>.fetch` or `.push` values), in order; a value
// git would refuse as malformed is left out.
QList<Refspec> parse(const QStringList& values, bool forPush);

// Every remote's fetch refspecs, by remote name, from the listing of
//   config -z --get-regexp ^remote\..*\.fetch$
QHash<QString, QList<Refspec>> parseFetchConfiguration(QStringView listing);

struct Mapping {
    QString ref;
    bool force = false;
};

// Where `source` goes by `refspecs`, as git maps one full ref name: the first refspec with a destination whose
// source is that name or a pattern matching it, unless a negative refspec takes it out. What "git push
// <remote> <branch>" sends a branch to by remote.<remote>.push, and what a fetch stores a remote ref in.
std::optional<Mapping> destinationOf(const QList<Refspec>& refspecs, const QString& source);

// The ref that `destination` is filled from by `refspecs`, the same mapping read backwards: the remote ref a
// remote-tracking ref follows by its remote's fetch refspecs. None where no refspec maps to it, or a
// negative refspec takes its source out.
std::optional<QString> sourceOf(const QList<Refspec>& refspecs, const QString& destination);

// Where a plain "git push" sends the local branch `branch` ("refs/heads/x") while it is checked out, by the
// push refspecs of its push remote: the first refspec whose source names the branch (its full name, the
// name below "refs/" or "refs/heads/", "HEAD", or a pattern over full names), with that destination, or the
// branch's own name where it has none. A short destination is a branch there ("main" is "refs/heads/main"),
// as git names it where the remote holds no other ref of that name. The matching refspec (":") sends the
// branch to its own name: git would skip a branch the remote lacks, but a push that names the branch asks
// for it there. Git takes nothing out of such a push by a negative refspec. None where no refspec sends the
// branch.
std::optional<Mapping> pushedDestinationOf(const QList<Refspec>& refspecs, const QString& branch);

}  // namespace GitRefspecs
