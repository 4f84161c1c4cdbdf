#pragma once
// The rules' log. The rules sit below the engine, so they write through a sink the game installs
// at start (its own log); tests install a capture. Without a sink, lines go to standard error.

#include <cstdint>
#include <functional>
#include <string_view>

class RulesLog {
public:
    enum class Level : int32_t {
        Info = 0,
        Warning = 1,
        Error = 2,
    };
    using Sink = std::function<void(Level, std::string_view)>;

    // Replaces the sink; an empty sink restores standard error.
    static void SetSink(Sink sink);

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

private:
    static void Write(Level level, std::string_view text);
};
