/*
 * Reads a file into one string and lets the JSON parser's callback pick out the wanted list by
 * nesting depth, handing over each item as it closes and discarding it from the parsed result.
 */
#include "engine/JsonItems.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

using json = nlohmann::json;

void ReadJsonItems(const std::string& path, const char* itemsKey, const std::string& itemWord,
                   const std::function<void(const json& item, std::size_t index)>& take)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(fmt::format("cannot open {0}", path));
    std::stringstream content;
    content << file.rdbuf();

    bool sawItems = false;
    bool afterItemsKey = false;
    bool inItems = false;
    std::size_t index = 0;
    json::parser_callback_t onElement = [&](int depth, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        // Depth 1 covers the top-level object's keys and the start and end of their values. List
        // items are reported at depth 2; what is inside an item lies deeper and passes through.
        if (depth == 1) {
            if (event == E::key) {
                afterItemsKey = parsed == itemsKey;
                sawItems = sawItems || afterItemsKey;
            } else if (event == E::array_start && afterItemsKey) {
                inItems = true;
            } else if (event == E::array_end) {
                // Lists under other keys also have items at depth 2; the cleared flag keeps those
                // from reaching take.
                inItems = false;
            } else if (afterItemsKey && (event == E::value || event == E::object_end)) {
                throw std::runtime_error(fmt::format("\"{0}\" is not a list", itemsKey));
            }
            return true;
        }
        if (depth == 2 && inItems) {
            if (event == E::object_end) {
                take(parsed, index);
                ++index;
                return false; // nothing of the document is kept beyond what take keeps
            }
            // The index counts from 0, so a number as third item is reported as 2.
            if (event == E::value || event == E::array_end)
                throw std::runtime_error(fmt::format("{0} {1} is not an object", itemWord, index));
        }
        return true;
    };
    [[maybe_unused]] const json rest = json::parse(content.str(), onElement);
    if (!sawItems) throw std::runtime_error(fmt::format("no \"{0}\" list", itemsKey));
}
