#pragma once
// The end of a battle in front of the player: a panel over the board saying who won, with one
// way back (its button, Escape or Return). The title menu, where it is built, makes that way
// lead back to the title; without it (a --battle run) the same battle is played again. The log
// gets the result line.
#include "engine/SingleInstance.h"
#include "engine/Tween.h"
#include "rules/Characters.h"

#include <functional>
#include <string>

class GameObject;
class SpriteRenderer;
class TextRenderer;

class BattleResultPanel : public SingleInstance<BattleResultPanel> {
public:
    // parts, in this object's own tree
    GameObject* Panel = nullptr;         // everything shown; hidden at creation
    SpriteRenderer* Ribbon = nullptr;    // under the title; greyed for a loss
    TextRenderer* Title = nullptr;       // "You win!" or "You lose"
    TextRenderer* Detail = nullptr;      // who ran out of cards
    TextRenderer* ButtonLabel = nullptr; // what the way back does
    std::function<void()> WayBack;       // empty: the battle starts again
    std::string WayBackLabel = "Play again";

    void Awake() override;
    void Update() override;

    // Shows the outcome of the battle just ended against opponent, and logs it.
    void Show(bool playerWon, Characters opponent);
    void Hide();
    [[nodiscard]] bool IsShown() const;
    // The button's press, Escape and Return: hides the panel and takes the way back.
    void TakeWayBack();

    [[nodiscard]] static std::string DisplayName(Characters c); // "Major Mittens"

private:
    Characters opponent = Characters::None;
    SequenceRef popIn;
};
