#include "app/dev/game/GameCommands.h"

void RegisterGameCommands(CLI::App& /*app*/)
{
}
