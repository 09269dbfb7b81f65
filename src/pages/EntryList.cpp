/*
 * Searches a list by text through the virtual accessors, whichever widget holds the entries.
 */
#include "EntryList.h"

namespace vz4 {

int EntryList::findText(const QString &text) const
{
    const int n = count();
    for (int row = 0; row < n; ++row) {
        if (this->text(row) == text) {
            return row;
        }
    }
    return -1;
}

} // namespace vz4
