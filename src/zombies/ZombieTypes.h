#pragma once

// The kinds of zombie; each pool of the manager holds one kind.
enum class ZombieTypes { Zombie = 0, Boss = 1, MiniBoss = 2, Chubby = 3 };
