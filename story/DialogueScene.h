/*
 * Pairs each story scene with its text name: the enum's number is also the index into the name
 * table, so Board_In is 3 and Names[3] is "Board_In".
 */
#pragma once
// The conversations of the story mode; Tutorial_End is a progress value only.
#include <cstdint>

#include "rules/EnumNames.h"

enum class DialogueScene : int32_t {
    StoryMode_Begin = 0,
    CharacterSheet_In = 1,
    CharacterSheet_Out = 2,
    Board_In = 3,
    Board_Lose = 4,
    Board_Win = 5,
    StoryMode_Win = 6,
    StoryMode_Lose = 7,
    Tutorial_01 = 8,
    Tutorial_02 = 9,
    Tutorial_03 = 10,
    Tutorial_End = 11,
};

template <>
struct EnumNames<DialogueScene> {
    static constexpr std::string_view TypeName = "DialogueScene";
    static constexpr std::array<std::string_view, 12> Names{
        "StoryMode_Begin", "CharacterSheet_In", "CharacterSheet_Out", "Board_In",    "Board_Lose",  "Board_Win",
        "StoryMode_Win",   "StoryMode_Lose",    "Tutorial_01",        "Tutorial_02", "Tutorial_03", "Tutorial_End",
    };
};
// The last value, 11, plus one must equal the 12 names. Only the lengths are compared, so a new
// name has to go in at its enumerator's position.
static_assert(EnumNames<DialogueScene>::Names.size() == static_cast<std::size_t>(DialogueScene::Tutorial_End) + 1);
