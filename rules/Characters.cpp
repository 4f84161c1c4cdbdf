#include "rules/Characters.h"

#include "rules/RulesLog.h"

DeckType GetDecktype(Characters character)
{
    const auto value = static_cast<int32_t>(character);
    if (value < static_cast<int32_t>(Characters::Lieutenant_Luna) || value > static_cast<int32_t>(Characters::Commander_Catrat)) {
        RulesLog::Error("Character not found");
        return DeckType::None;
    }
    // Both enumerations list the commanders in the same order; DeckType has Debug_SingleCard first.
    return static_cast<DeckType>(value + 1);
}
