#pragma once
// Content files that hold one list of objects under a top-level key ("TooltipItems",
// "CharacterDialogueItems", ...), read so that the items before a fault are kept.
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// Hands each object of the list `itemsKey` in the file at `path` to `take`, in order, as the
// parser completes it. Throws std::runtime_error for an unreadable file, a missing list, a list
// that is not one, an item that is not an object (called `itemWord` N in the message) or a syntax
// error, and passes on whatever `take` throws; the items taken before stay taken.
void ReadJsonItems(const std::string& path, const char* itemsKey, const std::string& itemWord,
                   const std::function<void(const nlohmann::json& item, std::size_t index)>& take);
