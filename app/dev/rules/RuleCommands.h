#pragma once
// The developer tool's rule commands: random draws, shuffles and deck orders, printed in stable
// text forms so that builds and devices can be compared line by line.

#include <CLI/CLI.hpp>

void RegisterRuleCommands(CLI::App& app);
