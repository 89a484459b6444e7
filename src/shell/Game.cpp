#include "shell/Game.h"

int32_t Game::kResMult = 2;

void Game::reset() { kResMult = 2; }
