#pragma once
// Stand-in for one side of a match until the rules land: identity and the two calls the queue makes.
#include "rules/Characters.h"
#include "rules/DeckType.h"

#include <cstdint>
#include <string>

class Player {
public:
    Player(::Characters charEnum, int32_t playerId, std::string name, bool isAI, ::DeckType deckType)
        : characterEnum(charEnum), id(playerId), name(std::move(name)), isEnemy(isAI), deckType(deckType) {}

    [[nodiscard]] int32_t Id() const { return id; }
    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] bool IsEnemy() const { return isEnemy; }
    [[nodiscard]] ::DeckType DeckType() const { return deckType; }
    [[nodiscard]] ::Characters CharacterEnum() const { return characterEnum; }

    void FillHand(int /*amount*/) {}
    void PlayBattleMove() {}
    [[nodiscard]] std::string ToString() const { return "Player: " + name + " "; }

private:
    ::Characters characterEnum;
    int32_t id;
    std::string name;
    bool isEnemy;
    ::DeckType deckType;
};
