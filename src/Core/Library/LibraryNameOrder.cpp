/*
 * Sets the system locale's collator to ignore letter case in name comparisons.
 */
#include "Core/Library/LibraryNameOrder.h"

#include <QLocale>

LibraryNameOrder::LibraryNameOrder() : m_collator(QLocale::system()) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}
