/*
 * Tells whether a card still hides its values, which of two fighting cards settles first, and
 * settles one card in place. Resolve leaves the order to its caller, who asks ResolveVictimFirst
 * before settling either side.
 */
#include "rules/HiddenCardRules.h"

bool HiddenCardRules::IsUnrevealed(const Card& c)
{
    return (c.Suit == CardSuit::LitterBox || c.Suit == CardSuit::CopyCat) && !c.AbilityRevealed();
}

bool HiddenCardRules::ResolveVictimFirst(const Card& attacker, const Card& victim)
{
    return attacker.Suit == CardSuit::CopyCat && IsUnrevealed(attacker) && victim.Suit == CardSuit::LitterBox &&
        IsUnrevealed(victim);
}

HiddenReveal HiddenCardRules::Resolve(Card& source, const Card& target, RandomNumbers& ownerSource)
{
    if (!IsUnrevealed(source)) {
        return HiddenReveal::None;
    }
    if (source.Suit == CardSuit::LitterBox) {
        source.ResolveLitterBox(ownerSource);
        return HiddenReveal::LitterBox;
    }
    source.ResolveCopyCat(target);
    return HiddenReveal::CopyCat;
}
