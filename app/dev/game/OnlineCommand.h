#pragma once
// clawbrook-dev online: whole online matches between two headless game processes, through a
// backend and a relay of their own on loopback.
#include <CLI/CLI.hpp>

void RegisterOnlineCommand(CLI::App& app);
