/*
 * Shows one map icon's state through its portrait, ring colour, scale and animation. Awake applies
 * the scene's defaults, and later calls overwrite them one aspect at a time.
 */
#include "story/PlayerMapIconExtension.h"

#include "engine/Transform.h"

void PlayerMapIconExtension::Awake()
{
    UpdateCharacter(DefaultChar);
    UpdateColor(DefaultColor);
}

void PlayerMapIconExtension::UpdateCharacter(Characters c)
{
    const std::pair<Characters, GameObject*> portraits[] = {
        {Characters::Commander_Catrat, Char_Catrat.Get()},    {Characters::Captain_Cuddles, Char_Cuddles.Get()},
        {Characters::Lieutenant_Luna, Char_Luna.Get()},       {Characters::Major_Mittens, Char_Mittens.Get()},
        {Characters::Special_Ops_Oscar, Char_Oscar.Get()},    {Characters::Private_Princess, Char_Princess.Get()},
        {Characters::Sergeant_Snowball, Char_Snowball.Get()},
    };
    // Every portrait is switched off before the match is switched on, so None, or a character not
    // in the table, leaves the icon without a portrait.
    for (const auto& [who, portrait] : portraits)
        if (portrait) portrait->SetActive(false);
    for (const auto& [who, portrait] : portraits)
        if (who == c && portrait) portrait->SetActive(true);
}

void PlayerMapIconExtension::UpdateColor(Color c)
{
    if (SpriteRenderer* ring = Circle_White.Get()) ring->color = c;
}

Color PlayerMapIconExtension::RingColor() const
{
    const SpriteRenderer* ring = Circle_White.Get();
    return ring ? ring->color : Color::clear;
}

void PlayerMapIconExtension::UpdateScale(float s)
{
    transform()->localScale = glm::vec3(s);
}

void PlayerMapIconExtension::StartAnimation()
{
    // The factory runs only while no animation is held, so repeated starts replay the same tween
    // instead of stacking new ones on the icon.
    if (!animation && ButtonAnimation) animation = ButtonAnimation(*this);
    if (animation) animation->Play();
}

void PlayerMapIconExtension::StopAnimation()
{
    if (animation) animation->Rewind();
}
