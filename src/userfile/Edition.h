#pragma once

// The two editions of the game. A user file's edition follows from its path
// alone (".vzp" anywhere in it means PK).
enum class Edition { Plain, Pk };
