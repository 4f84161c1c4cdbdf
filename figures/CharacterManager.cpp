/*
 * Switches the player's and the opponent's figures on and off, using a left and a right set
 * indexed by character. currentPlayer and currentEnemy remember which figure each side must hide
 * at the next change. The left Luna doubles as the figure shown when there is no opponent.
 */
#include "figures/CharacterManager.h"

#include "engine/GameObject.h"
#include "figures/Figures.h"
#include "shell/ReturnToTitle.h"

namespace {
// Values outside 1..Count-1 end at slot 0, which BuildFigures leaves unfilled; for example, Count
// itself gives 0.
int Index(Characters c)
{
    const int i = static_cast<int>(c);
    return i >= 0 && i < CharacterManager::Count ? i : 0;
}
void SetShown(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}
} // namespace

void CharacterManager::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::PlayerFigure, this, [this] { HidePlayer(); });
    ReturnToTitle::Subscribe(TitleStep::OpponentFigure, this, [this] { ChangeEnemyCharacter(Characters::None); });
    if (!CharactersLeft[Index(Characters::Lieutenant_Luna)]) BuildFigures();
    for (int i = 1; i < Count; ++i) {
        SetShown(CharactersLeft[i].Get(), false);
        SetShown(CharactersRight[i].Get(), false);
    }
    currentPlayer = CharactersLeft[Index(Characters::Secret_Agent_Alfie)];
    currentEnemy = CharactersRight[Index(Characters::Lieutenant_Luna)];
    // The left Luna is shown here although currentEnemy is the right one, which stays hidden.
    ShowLunaMain(true);
    HidePlayer();
}

void CharacterManager::BuildFigures()
{
    for (int i = 1; i < Count; ++i) {
        const auto c = static_cast<Characters>(i);
        CharactersLeft[i] = Figures::Build(*this, c, false);
        CharactersRight[i] = Figures::Build(*this, c, true);
    }
    if (GameObject* luna = CharactersRight[Index(Characters::Lieutenant_Luna)].Get())
        Luna_Right = luna->GetComponent<SpineCharacter>();
}

GameObject* CharacterManager::Left(Characters c) const
{
    return CharactersLeft[Index(c)].Get();
}

GameObject* CharacterManager::Right(Characters c) const
{
    return CharactersRight[Index(c)].Get();
}

void CharacterManager::ChangePlayerCharacter(Characters c)
{
    // Must run before currentPlayer changes, or the old figure would stay on screen.
    HidePlayer();
    currentPlayer = Left(c);
    SetShown(currentPlayer.Get(), true);
}

void CharacterManager::ChangeEnemyCharacter(Characters c)
{
    HideEnemy();
    if (c != Characters::None) {
        currentEnemy = Right(c);
        // HideEnemy misses the left Luna when currentEnemy is another figure, as it is after
        // Awake, so she is hidden separately.
        ShowLunaMain(false);
        SetShown(currentEnemy.Get(), true);
    } else {
        // Recording the left Luna as the enemy lets the next HideEnemy switch her off.
        currentEnemy = Left(Characters::Lieutenant_Luna);
        SetShown(currentEnemy.Get(), true);
    }
}

void CharacterManager::ShowPlayer()
{
    SetShown(currentPlayer.Get(), true);
}

void CharacterManager::HidePlayer()
{
    SetShown(currentPlayer.Get(), false);
}

void CharacterManager::HideEnemy()
{
    SetShown(currentEnemy.Get(), false);
}

void CharacterManager::ShowLunaMain(bool show)
{
    SetShown(Left(Characters::Lieutenant_Luna), show);
}

SpineCharacter* CharacterManager::GetSpineCharacterObject(Characters c) const
{
    GameObject* o = nullptr;
    if (c == Characters::None) o = Left(Characters::Lieutenant_Luna);
    else if (c == Characters::Secret_Agent_Alfie) o = Left(c);
    else {
        GameObject* right = Right(c);
        // The right figure is used only while its own active flag is set; otherwise the left one
        // is returned, even if hidden.
        o = right && right->activeSelf() ? right : Left(c);
    }
    return o ? o->GetComponent<SpineCharacter>() : nullptr;
}
