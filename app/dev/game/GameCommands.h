#pragma once
// The developer tool's commands that need the whole game (built only in full builds).

#include <CLI/CLI.hpp>

void RegisterGameCommands(CLI::App& app);
