#include "run/GameController.h"

// The refuel and the ball-drop puzzle between a drive and the card offer.

void GameController::AnimateGasCan() { ++gasCanHandovers; }
