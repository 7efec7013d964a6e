#include "run/GameController.h"

// The card offer that follows the puzzle.

// Hand-off point: the offer is dealt here once the card panel exists.
void GameController::RandomizeUpgradeCards() {}
