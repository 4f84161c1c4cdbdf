/*
 * Registers the simulate, online and campaign commands on the given app, in that order.
 */
#include "app/dev/game/GameCommands.h"

#include "app/dev/game/CampaignCommand.h"
#include "app/dev/game/OnlineCommand.h"
#include "app/dev/game/SimulateCommand.h"

void RegisterGameCommands(CLI::App& app)
{
    RegisterSimulateCommand(app);
    RegisterOnlineCommand(app);
    RegisterCampaignCommand(app);
}
