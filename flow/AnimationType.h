/*
 * Numbers the card operations, pairs each with its printable name, and singles out the moves that
 * end in the card's destruction.
 */
#pragma once
// Which card operation an animation request asks for.

#include <cstdint>

#include "rules/EnumNames.h"

// Values run from 0 without gaps because they match positions in Names: CardSlide is 5 and so is
// the index of its name. A new kind also needs a case in AnimationHelper::Perform.
enum class AnimationType : int32_t {
    None = 0,
    CardFlipSouth = 1,
    CardFlipNorth = 2,
    CardFlipWest = 3,
    CardFlipEast = 4,
    CardSlide = 5,
    CardRotate45Clock = 6, // the card operation turns a quarter, whatever the name says
    CardRotate45CounterClock = 7,
    CardScratch = 8,
    CardRaise = 9,
    CardLower = 10,
    CardAddHighlight = 11,
    CardRemoveHighlight = 12,
    CardMoveOffscreenLeft = 13,
    CardMoveOffscreenRight = 14,
    CardMoveOffscreenUp = 15,
    CardMoveOffscreenDown = 16,
    UpdateCardValue = 17,
    SpinToReveal = 18,
    SlotMachineReveal = 19,
    FlashReveal = 20,
    ExhaustReveal = 21,
    AttackArrow = 22,
};

template <>
struct EnumNames<AnimationType> {
    static constexpr std::string_view TypeName = "AnimationType";
    // Must keep the order of the enumerators.
    static constexpr std::array<std::string_view, 23> Names{
        "None",
        "CardFlipSouth",
        "CardFlipNorth",
        "CardFlipWest",
        "CardFlipEast",
        "CardSlide",
        "CardRotate45Clock",
        "CardRotate45CounterClock",
        "CardScratch",
        "CardRaise",
        "CardLower",
        "CardAddHighlight",
        "CardRemoveHighlight",
        "CardMoveOffscreenLeft",
        "CardMoveOffscreenRight",
        "CardMoveOffscreenUp",
        "CardMoveOffscreenDown",
        "UpdateCardValue",
        "SpinToReveal",
        "SlotMachineReveal",
        "FlashReveal",
        "ExhaustReveal",
        "AttackArrow",
    };
};
// Compares 23 names with 22 + 1, so it catches a wrong count but not swapped names. A kind added
// after AttackArrow must take its place here.
static_assert(EnumNames<AnimationType>::Names.size() == static_cast<std::size_t>(AnimationType::AttackArrow) + 1);

// The four moves after which the queue destroys the card.
[[nodiscard]] constexpr bool IsOffscreenMove(AnimationType a)
{
    return a == AnimationType::CardMoveOffscreenLeft || a == AnimationType::CardMoveOffscreenRight ||
        a == AnimationType::CardMoveOffscreenUp || a == AnimationType::CardMoveOffscreenDown;
}
