#pragma once
// The shared random sources of an online match and the room's small properties. Both devices
// build the same generators from the room's "Seed": one per player id and one for the room,
// so every shuffle, draw and coin flip comes out the same on both. Outside a room every
// request returns the shared general source.
//
//   wire vocabulary ... property keys, move keys, event codes
//   generators ........ GetSeed, GetRandom, GetRoomRandom, FlushRandomCache
//   properties ........ Get/SetCharacterType, Get/SetStageType
#include <cstdint>
#include <map>
#include <memory>

#include "online/services/NetworkingTypes.h"
#include "rules/Characters.h"
#include "rules/MatchRandom.h"
#include "rules/RandomNumbers.h"
#include "rules/Stage.h"

class Player;

class PhotonExtensions {
public:
    // wire vocabulary
    static constexpr const char* SeedPropertyName = "Seed";
    static constexpr const char* PhasePropertyName = "Phase";
    static constexpr const char* AttackerIndexPropertyName = "AttackerIndex";
    static constexpr const char* DefenderIndexPropertyName = "DefenderIndex";
    static constexpr const char* CardInHandIndexPropertyName = "CardInHandIndex";
    static constexpr const char* CardOnBoardIndexPropertyName = "CardOnBoardIndex";
    static constexpr const char* CharacterTypeKeyName = "CharacterType";
    static constexpr const char* StageTypeKeyName = "StageType";
    static constexpr uint8_t PromptForRematchEventCode = 0;
    static constexpr uint8_t AcceptRematchEventCode = 1;
    static constexpr uint8_t DeclineRematchEventCode = 2;
    static constexpr uint8_t CompareSnapshotEventCode = 3;
    // the whole rule state at a snapshot point (MatchDigest), sent by the host right after event 3;
    // receivers that know only codes 0 to 3 pass it over
    static constexpr uint8_t FullDigestEventCode = 4;

    // generators
    [[nodiscard]] static int32_t GetSeed(const Room& room);
    [[nodiscard]] static std::shared_ptr<RandomNumbers> GetRandom(const Player& player);
    [[nodiscard]] static std::shared_ptr<RandomNumbers> GetRandom(int32_t playerId);
    [[nodiscard]] static std::shared_ptr<RandomNumbers> GetRoomRandom();
    static void FlushRandomCache();
    // The seed a player's generator starts from: the room's seed plus the id's parity,
    // kept within 32 bits.
    [[nodiscard]] static int32_t PlayerSeed(int32_t roomSeed, int32_t playerId);

    // properties
    [[nodiscard]] static Characters GetCharacterType(const RoomMember& member);
    [[nodiscard]] static Stage GetStageType(const RoomMember& member);
    static void SetCharacterType(const RoomMember& member, Characters character);
    static void SetStageType(const RoomMember& member, Stage stage);

    // A process that runs two devices side by side (tests) keeps each device's generators apart;
    // the saved state shares the generator objects, so draws made after saving show in it.
    using RandomCaches = MatchRandom::Caches;
    [[nodiscard]] static std::shared_ptr<RandomCaches> SaveRandomCaches();
    static void RestoreRandomCaches(const std::shared_ptr<RandomCaches>& caches); // null: empty caches

    // The generators and their caches are the rules' own (MatchRandom); these keep their old names.
};
