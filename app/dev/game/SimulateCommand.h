#pragma once
// clawbrook-dev simulate: whole campaign battles played headless in virtual time.
#include <CLI/CLI.hpp>

void RegisterSimulateCommand(CLI::App& app);
