#pragma once

#include <QComboBox>

namespace vz4 {

// Whether combo shows exactly the entry carrying code (not merely an empty
// selection whose data reads as 0), and whether it shows nothing at all.
inline bool showsCode(const QComboBox *combo, int code)
{
    const int index = combo->findData(code);
    return index >= 0 && combo->currentIndex() == index &&
           combo->currentText() == combo->itemText(index);
}

inline bool showsNothing(const QComboBox *combo)
{
    return combo->currentIndex() == -1 && combo->currentText().isEmpty();
}

} // namespace vz4
