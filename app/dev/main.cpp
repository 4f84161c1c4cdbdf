// clawbrook-dev: the developer tool. Every command prints a stable text form; bad arguments print
// one line on standard error and exit with status 2.

#include <cstdio>
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/dev/rules/RuleCommands.h"
#ifdef CLAWBROOK_WITH_GAME
#include "app/dev/game/GameCommands.h"
#endif

namespace {

constexpr int UsageStatus = 2;

int Run(int argc, char** argv)
{
    CLI::App app{
        "Clawbrook developer tool: prints random draws, shuffles, deck orders and simulated battles in stable text forms.",
        "clawbrook-dev"};
    app.require_subcommand(1);
    app.footer("Bad arguments print one line on standard error and exit with status 2.");
    RegisterRuleCommands(app);
#ifdef CLAWBROOK_WITH_GAME
    RegisterGameCommands(app);
#endif

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help); // --help: the usage on standard output, status 0
    } catch (const CLI::ParseError& error) {
        std::cerr << "clawbrook-dev: error: " << error.what() << '\n';
        return UsageStatus;
    } catch (const std::exception& error) {
        std::cerr << "clawbrook-dev: failed: " << error.what() << '\n';
        return 1;
    }
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // setting the commands up may fail too (out of memory): said, not an abort
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "clawbrook-dev: failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "clawbrook-dev: failed\n";
    }
    return 1;
}
