/*
 * Loads tooltip texts from a JSON file into a map and serves them by type. GetText triggers the
 * load on the first request, LoadFromXML clears the map and guards the read, and Read checks and
 * adds one item at a time. A fault thrown in Read is caught and logged in LoadFromXML, so a
 * damaged file leaves a shorter map rather than stopping the load.
 */
#include "board/TooltipTextManager.h"

#include "engine/JsonItems.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "rules/ArgumentExceptions.h"
#include "rules/EnumParser.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

using json = nlohmann::json;

namespace {

constexpr const char* ItemsKey = "TooltipItems";

std::string Member(const json& item, const char* key, size_t index)
{
    auto it = item.find(key);
    if (it == item.end() || !it->is_string())
        throw std::runtime_error(fmt::format("tooltip item {0} has no text member \"{1}\"", index, key));
    return it->get<std::string>();
}

} // namespace

void TooltipTextManager::Awake()
{
    ClaimInstance();
}

std::string TooltipTextManager::GetText(TooltipType tt)
{
    if (!xmlLoaded) LoadFromXML(Language::English);
    auto it = TooltipTypeLookup.find(tt);
    if (it == TooltipTypeLookup.end()) throw ArgumentException(fmt::format("No tooltip text for '{0}'", tt), "tt");
    return it->second;
}

void TooltipTextManager::LoadFromXML(Language lang)
{
    TooltipTypeLookup.clear();
    const std::string name = lang == Language::English ? TooltipFile_English : std::string();
    Log::Info("Loading XML '{0}'...", name);
    try {
        if (name.empty()) throw std::runtime_error(fmt::format("no tooltip file for {0}", lang));
        Read(Paths::Content(name));
    } catch (const std::exception& e) {
        Log::Error("Tooltip file '{0}': {1}", name, e.what());
    }
    // Set after a failed load too, so GetText does not reopen a bad file on each request.
    xmlLoaded = true;
    Log::Info("XML '{0}' Loaded.", name);
}

void TooltipTextManager::Read(const std::string& path)
{
    // Items are taken as the parser completes them, so those before a syntax error are kept.
    ReadJsonItems(path, ItemsKey, "tooltip item", [&](const json& item, size_t index) {
        const std::string enumName = Member(item, "Enum", index);
        const std::string text = Member(item, "Text", index);
        const TooltipType type = EnumParser::StringToTooltipType(enumName);
        if (TooltipTypeLookup.count(type))
            throw std::runtime_error(fmt::format("tooltip item {0} repeats '{1}'", index, enumName));
        std::string shown;
        try {
            // The line break is passed as argument 0, so "Sleep{0}tight" is stored as two lines.
            // Formatting once here means a malformed text shows up at load time and not when it is
            // displayed.
            shown = fmt::format(fmt::runtime(text), "\n");
        } catch (const fmt::format_error& e) {
            throw std::runtime_error(fmt::format("tooltip item {0} ('{1}') is not a valid text: {2}", index, enumName, e.what()));
        }
        TooltipTypeLookup.emplace(type, std::move(shown));
    });
}
