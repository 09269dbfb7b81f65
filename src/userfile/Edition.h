#pragma once

namespace vz4 {

// The two editions of the game. A user file's edition follows from its file
// name alone (a name ending in ".vzp", in any case, means PK); a file whose
// content is of the other edition is not read.
enum class Edition { Plain, Pk };

} // namespace vz4
