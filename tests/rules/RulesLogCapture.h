#pragma once
// Captures the rules' log for one test and restores standard error afterwards.

#include <string>
#include <utility>
#include <vector>

#include "rules/RulesLog.h"

class RulesLogCapture {
public:
    RulesLogCapture()
    {
        RulesLog::SetSink([this](RulesLog::Level level, std::string_view text) { Lines.emplace_back(level, std::string(text)); });
    }
    ~RulesLogCapture() { RulesLog::SetSink(nullptr); }
    RulesLogCapture(const RulesLogCapture&) = delete;
    RulesLogCapture& operator=(const RulesLogCapture&) = delete;

    std::vector<std::pair<RulesLog::Level, std::string>> Lines;
};
