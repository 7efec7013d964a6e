#include "run/GameController.h"

// The wave fight: closing the offer, spawning, counting kills and driving on.

// Hand-off point: the wave fight starts here once it exists.
void GameController::TurnOffUpgradesPanel() {}
