#pragma once

#include "userfile/Edition.h"

#include <QByteArrayView>

#include <optional>

namespace vz4 {

// What a user file's bytes say about the edition that wrote them, apart from
// its name. The two editions place the troop-type table 10 bytes apart, with
// records of 16 and 18 bytes whose five numbers start at +11 and +13: read
// with the other edition's layout, the numbers come from names and from the
// neighbouring records' bytes.

// The troop types of the edition's table whose numbers are ones the game
// gives a troop type: a category of 0 to 7, an attack of at least 1, a
// movement of 1 to 16, one or two attacks per turn.
int TroopTypesThatFit(QByteArrayView bytes, Edition edition);

// The edition whose troop-type table the bytes hold: at least three quarters
// of its records fit, and less than three quarters of the other edition's.
// Nothing when the bytes fit both or neither (a file cut short, random bytes).
std::optional<Edition> EditionOfContent(QByteArrayView bytes);

} // namespace vz4
