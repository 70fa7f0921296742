#pragma once

#include <QCollator>
#include <QString>

// The order people expect for the library's names (folders, repositories, scan hits, proposals): the
// system locale's, letter case ignored. Two names are the same folder name when it finds them equal. A
// collator is not shared between threads, so each sort makes its own.
class LibraryNameOrder {
public:
    LibraryNameOrder();

    int compare(const QString& a, const QString& b) const { return m_collator.compare(a, b); }
    bool before(const QString& a, const QString& b) const { return compare(a, b) < 0; }
    bool same(const QString& a, const QString& b) const { return compare(a, b) == 0; }

private:
    QCollator m_collator;
};
