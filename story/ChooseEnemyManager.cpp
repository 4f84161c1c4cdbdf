/*
 * Holds a single choice among the portraits and shows it by colour. Start selects Mittens, and
 * later choices pass through Select, which dims the old portrait, tints the new one and records
 * it.
 */
#include "story/ChooseEnemyManager.h"

#include "engine/Log.h"
#include "rules/EnumNames.h"

SpriteRenderer* ChooseEnemyManager::Portrait(Characters c) const
{
    switch (c) {
    case Characters::Major_Mittens:
        return MajorMittens.Get();
    case Characters::Private_Princess:
        return PrivatePrincess.Get();
    case Characters::Sergeant_Snowball:
        return SergeantSnowball.Get();
    case Characters::Special_Ops_Oscar:
        return SpecialOpsOscar.Get();
    case Characters::Captain_Cuddles:
        return CaptainCuddles.Get();
    case Characters::Commander_Catrat:
        return CommanderCatrat.Get();
    default:
        return nullptr;
    }
}

void ChooseEnemyManager::Select(Characters c)
{
    if (c == CurrentlySelected) return;
    // Portrait gives null for None, so the first selection has nothing to dim.
    if (SpriteRenderer* previous = Portrait(CurrentlySelected)) previous->color = DeselectedColor;
    if (SpriteRenderer* chosen = Portrait(c)) chosen->color = SelectedColor;
    CurrentlySelected = c;
    Log::Info("DEBUG: {0} was selected", MemberName(c));
}
