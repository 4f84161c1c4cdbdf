#pragma once
// clawbrook-dev campaign: the story campaign played headless through the game's own screens.
#include <CLI/CLI.hpp>

void RegisterCampaignCommand(CLI::App& app);
