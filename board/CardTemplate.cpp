/*
 * Builds a complete card object in code and wires its parts together. CardTemplate::Prefab wraps
 * BuildCard, which puts the view, the effects and the sounds on the root, then hangs the back, the
 * face, the overlays and the particle bursts below it. BuildFace and BuildArrow fill in the face's
 * subtree, and small helpers create the child objects and their renderers. The pointers to these
 * parts are stored in the components that later show, hide or play them, so the builders mostly
 * set starting states. SpriteNames and SoundClips list the asset names the card relies on and have
 * to be kept in step with the builders.
 */
#include "board/CardTemplate.h"

#include "board/ArrowInteract.h"
#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/CardParticleEffects.h"
#include "board/PlayCardDrag.h"
#include "board/SetParticleRenderLayer.h"
#include "board/SpriteImageAnimation.h"
#include "board/TooltipCardExtension.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "figures/SpineArrow.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// Width and height in the card's own units. The back, both backgrounds, the shine and the collider
// share it; the other overlays have literal sizes chosen against it, so a change here means
// revisiting those too.
constexpr glm::vec2 CardSize{1.0f, 1.4f};
// the card's tooltip floats above it, in front of every card
constexpr float TooltipOffsetY = 1.4f;
constexpr float TooltipZ = -2.0f;
// Face-side parts are turned half a turn about Y inside the card, so they face the viewer,
// upright, exactly when the card root is turned face up; the flips turn about Y too.
const glm::quat FaceSide = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));

// Card parts are drawn only from their front (their −z side), so a card shows its face or its back.
constexpr const char* OneSided = "_Cull";

// Frames are listed in playing order. SpriteNames appends these same lists, so a frame added here
// is reported there without a second edit.
const std::vector<std::string> ShimmerFrames{"card/shimmer_1", "card/shimmer_2", "card/shimmer_3", "card/shimmer_4",
                                             "card/shimmer_5", "card/shimmer_6", "card/shimmer_7", "card/shimmer_8"};
const std::vector<std::string> ShineFrames{"card/shine_1", "card/shine_2", "card/shine_3", "card/shine_4",
                                           "card/shine_5", "card/shine_6", "card/shine_7", "card/shine_8"};
const std::vector<std::string> SleepFrames{"card/sleep_1", "card/sleep_2", "card/sleep_3"};

// Only the position is set, in the parent's local space; the child otherwise inherits the parent's
// turn. Parts hung directly on the root therefore need FaceSide themselves, while parts under the
// face must not get it: two half turns make a full one, and the part would face the same way as
// the back.
GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 at = {0, 0, 0})
{
    GameObject* o = parent.scene()->CreateObject(name, parent.transform());
    o->transform()->localPosition = at;
    return o;
}

// The flag on switches the renderer, not the object: a part created with false stays active in the
// tree and needs only its renderer enabled to appear.
SpriteRenderer* Sprite(GameObject& parent, const std::string& name, const std::string& sprite, glm::vec3 at, glm::vec2 size,
                       bool on)
{
    GameObject* o = Child(parent, name, at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    // The back and the face lie in the same plane, so without one-sided drawing both would be
    // drawn over each other from either side.
    r->SetFloat(OneSided, 1.0f);
    r->SetEnabled(on);
    return r;
}

// Sets only the size and weight; the string stays unset, since numbers and names depend on the
// card that is bound later.
TextRenderer* Text(GameObject& parent, const std::string& name, glm::vec3 at, float fontSize)
{
    GameObject* o = Child(parent, name, at);
    auto* t = o->AddComponent<TextRenderer>();
    t->fontSize = fontSize;
    t->bold = true;
    return t;
}

// The frames are shown through a SpriteRenderer on the same object, which each caller adds first.
// A pause of 0 makes the loop start again without a gap.
SpriteImageAnimation* FrameAnimation(GameObject& owner, const std::vector<std::string>& frames, float speed, float pause)
{
    auto* a = owner.AddComponent<SpriteImageAnimation>();
    a->sprites = frames;
    a->animationSpeed = speed;
    a->loop = true;
    a->secondsBetweenLoop = pause;
    return a;
}

// The burst sits at the card's centre and is turned like the face, so it plays toward the viewer
// when the card is face up.
ParticleSystem* Particles(GameObject& root, const std::string& name, const std::string& effect, Color color, float duration)
{
    GameObject* o = Child(root, name);
    o->transform()->localRotation = FaceSide;
    auto* p = o->AddComponent<ParticleSystem>();
    p->effect = effect;
    p->startColor = color;
    p->duration = duration;
    o->AddComponent<SetParticleRenderLayer>();
    return p;
}

// Each clip gets its own source on the root, so the sounds are told apart by the pointer the
// caller stores, not by looking up a component by type.
AudioSource* Sound(GameObject& root, const std::string& clip)
{
    auto* s = root.AddComponent<AudioSource>();
    s->clip = clip;
    return s;
}

// All parts lie at z 0 within the face, so depth does not separate overlapping ones. Alternatives
// for one spot are all created up front, and showing another is a matter of switching renderers.
void BuildFace(GameObject& face, CardFrontExtension& f)
{
    // Centred 0.12 above the middle and 0.82 high, the art reaches from y -0.29 to 0.53, which
    // leaves the lower part of the card for the numbers.
    const glm::vec3 art{0.0f, 0.12f, 0.0f};
    const glm::vec2 artSize{0.82f, 0.82f};
    f.BackgroundSprite = Sprite(face, "Background", "card/background_awake", {}, CardSize, true);
    f.BackgroundSleepSprite = Sprite(face, "BackgroundSleep", "card/background_sleeping", {}, CardSize, false);

    f.Alfie = Sprite(face, "Alfie", "card/portrait_alfie", art, artSize, false);
    f.Luna = Sprite(face, "Luna", "card/portrait_luna", art, artSize, false);
    f.Catrat = Sprite(face, "Catrat", "card/portrait_catrat", art, artSize, false);
    f.Cuddles = Sprite(face, "Cuddles", "card/portrait_cuddles", art, artSize, false);
    f.Mittens = Sprite(face, "Mittens", "card/portrait_mittens", art, artSize, false);
    f.Princess = Sprite(face, "Princess", "card/portrait_princess", art, artSize, false);
    f.Snowball = Sprite(face, "Snowball", "card/portrait_snowball", art, artSize, false);
    f.Oscar = Sprite(face, "Oscar", "card/portrait_oscar", art, artSize, false);
    f.Ability_Catnip = Sprite(face, "Ability_Catnip", "card/ability_catnip", art, artSize, false);
    f.Abilty_Cheese = Sprite(face, "Abilty_Cheese", "card/ability_cheese", art, artSize, false);
    f.Ability_CopyCat = Sprite(face, "Ability_CopyCat", "card/ability_copycat", art, artSize, false);
    f.Ability_LitterBox = Sprite(face, "Ability_LitterBox", "card/ability_litterbox", art, artSize, false);
    f.Ability_ScratchingPost = Sprite(face, "Ability_ScratchingPost", "card/ability_scratchingpost", art, artSize, false);
    f.Ability_WaterGun = Sprite(face, "Ability_WaterGun", "card/ability_watergun", art, artSize, false);
    // Gives the pointer a target before any card has been displayed; Alfie's renderer is still
    // off, so no portrait shows yet.
    f.currentCharacter = f.Alfie;
    // at the top of the band, clear of the two numbers below it; outlined, since it crosses
    // from the pale frame to the band
    f.Ability_Name = Text(face, "Ability_Name", {0.0f, -0.245f, 0.0f}, 0.125f);
    f.Ability_Name->outlineColor = Color::RGB(70, 35, 15);
    f.Ability_Name->SetEnabled(false);
    f.Death = Sprite(face, "Death", "card/death_mark", art, {0.9f, 0.9f}, false);

    // large enough to read on a phone held at arm's length
    const glm::vec3 attackAt{-0.28f, -0.5f, 0.0f};
    const glm::vec3 heartAt{0.28f, -0.5f, 0.0f};
    // At 0.48 wide around x -0.28, the attack icon runs from -0.52 to -0.04, so it sticks out 0.02
    // past the card's edge at -0.5. The heart mirrors it, leaving a gap of 0.08 between the two.
    const glm::vec2 iconSize{0.48f, 0.48f};
    // The plain icons start visible and their powered or reduced variants hidden at the same spot;
    // a swap has to turn one off as it turns the other on, or both are drawn.
    f.AttackSprite = Sprite(face, "AttackIcon", "card/icon_attack", attackAt, iconSize, true);
    f.AttackPoweredSprite = Sprite(face, "AttackPoweredIcon", "card/icon_attack_powered", attackAt, iconSize, false);
    f.AttackReducedSprite = Sprite(face, "AttackReducedIcon", "card/icon_attack_reduced", attackAt, iconSize, false);
    f.HeartSprite = Sprite(face, "HeartIcon", "card/icon_heart", heartAt, iconSize, true);
    f.HeartPoweredSprite = Sprite(face, "HeartPoweredIcon", "card/icon_heart_powered", heartAt, iconSize, false);
    f.AttackNum = Text(face, "AttackNum", attackAt, 0.37f);
    f.HealthNum = Text(face, "HealthNum", heartAt, 0.37f);

    // Each indicator sits over the number it concerns, 0.1 larger than the icon on every side,
    // while the shield surrounds the whole card. The dimensions go into the renderer's size and
    // the transform's scale is left alone, because the face takes that scale as the full size for
    // its animations.
    f.Indicator_Catnip = Sprite(face, "Indicator_Catnip", "card/indicator_catnip", attackAt, {0.68f, 0.68f}, false);
    f.Indicator_WaterGun = Sprite(face, "Indicator_WaterGun", "card/indicator_watergun", attackAt, {0.68f, 0.68f}, false);
    f.Indicator_Cheese = Sprite(face, "Indicator_Cheese", "card/indicator_cheese", heartAt, {0.68f, 0.68f}, false);
    f.Indicator_ScratcherShield =
        Sprite(face, "Indicator_ScratcherShield", "card/indicator_scratcher_shield", {0.0f, 0.0f, 0.0f}, {1.1f, 1.5f}, false);

    // Hidden by deactivating the object rather than the renderer, so the picture and its frame
    // animation are switched together.
    GameObject* sleep = Child(face, "SleepIndicator", {0.3f, 0.5f, 0.0f});
    auto* sleepSprite = sleep->AddComponent<SpriteRenderer>();
    sleepSprite->SetFloat(OneSided, 1.0f);
    sleepSprite->sprite = SleepFrames.front();
    sleepSprite->size = {0.4f, 0.4f};
    FrameAnimation(*sleep, SleepFrames, 0.35f, 0.0f);
    sleep->SetActive(false);
    f.SleepIndicator = sleep->transform();
}

// The pieces are children of the face, so they move and turn with the card. Base, stem and tip
// share one sorting layer and order, and must keep matching if either is changed.
void BuildArrow(GameObject& face, ArrowInteract& arrow)
{
    // Sprite has just made the piece one-sided, so that is undone here to keep the arrow visible
    // from both sides. The renderer stays enabled and only the object is inactive, so activating
    // the object is enough to show it.
    auto piece = [&](const std::string& name, const std::string& sprite, glm::vec2 size) {
        SpriteRenderer* r = Sprite(face, name, sprite, {}, size, true);
        r->SetFloat(OneSided, 0.0f);
        r->sortingOrder = 100;
        r->sortingLayerName = "CardFX";
        r->gameObject()->SetActive(false); // shown only while an attack is drawn
        return r->gameObject();
    };
    arrow.ArrowBase = piece("ArrowBase", "card/arrow_base", {0.5f, 0.5f});
    arrow.ArrowStem = piece("ArrowStem", "card/arrow_stem", {0.3f, 7.2f}); // 7.2 × Mod_yScale ≈ 2 per unit
    // the tip is the animated arrow figure, whose colour SpineArrow switches
    GameObject* tip = Child(face, "ArrowTip");
    auto* figure = tip->AddComponent<SkeletonAnimation>();
    figure->sortingLayerName = "CardFX";
    figure->sortingOrder = 100;
    figure->Build(SpineArrow::TipFigure());
    tip->AddComponent<SpineArrow>()->colorTrackIndex = SpineArrow::TipColorTrack;
    tip->SetActive(false);
    arrow.ArrowTip = tip;
}

// With the root unrotated the card shows its back; the face comes into view when the root is
// turned half a turn about Y. The components are created before they are linked, since the view
// and the effects refer to each other.
void BuildCard(GameObject& root)
{
    auto* view = root.AddComponent<CardExtensions>();
    auto* effects = root.AddComponent<CardParticleEffects>();
    view->CardSlide3 = Sound(root, "card_slide_3");
    view->CardSlide5 = Sound(root, "card_slide_5");
    view->CardWoosh1 = Sound(root, "card_woosh_1");
    view->Slash1 = Sound(root, "slash_1");
    view->LitterBox_Card = Sound(root, "litter_box_card");
    view->ParticleEffects = effects;
    // The root is its own moving part, so a move or shake of it carries the face, overlays and
    // bursts along.
    view->CardParent = root.transform();

    // The one visible part under the root without the FaceSide turn, which is why it shows exactly
    // when the face does not.
    view->CardBackSprite = Sprite(root, "CardBack", "card/back", {}, CardSize, true);

    GameObject* face = Child(root, CardTemplate::FaceName);
    face->transform()->localRotation = FaceSide;
    auto* front = face->AddComponent<CardFrontExtension>();
    auto* collider = face->AddComponent<BoxCollider>();
    // Covers the card's outline but not the icons' small overhang, and is only 0.02 deep. It sits
    // on the face object, next to the input components that need it.
    collider->size = {CardSize.x, CardSize.y, 0.02f};
    BuildFace(*face, *front);
    face->AddComponent<PlayCardDrag>();
    BuildArrow(*face, *face->AddComponent<ArrowInteract>());
    // after the inputs it stays silent for, which it finds at creation
    auto* tooltip = face->AddComponent<TooltipCardExtension>();
    tooltip->offsetY = TooltipOffsetY;
    tooltip->offsetZ = TooltipZ;
    view->CardFront = front;

    // Hangs on the root, not the face, and so carries its own FaceSide turn. At 1.12 by 1.52 it
    // shows a border of 0.06 on every side of the card.
    GameObject* outline = Child(root, "Outline");
    outline->transform()->localRotation = FaceSide;
    view->Mod_Highlight = outline->AddComponent<SpriteRenderer>();
    view->Mod_Highlight->sprite = "card/outline";
    view->Mod_Highlight->SetFloat(OneSided, 1.0f);
    view->Mod_Highlight->size = {1.12f, 1.52f};
    view->Mod_Highlight->SetEnabled(false);

    // No sprite is assigned here; the pictures come from the frame animation. The whole object is
    // switched, not just the renderer, so the animation goes on and off with it.
    GameObject* shimmer = Child(root, "Shimmer");
    shimmer->transform()->localRotation = FaceSide;
    auto* shimmerSprite = shimmer->AddComponent<SpriteRenderer>();
    shimmerSprite->size = {1.2f, 1.6f};
    shimmerSprite->SetFloat(OneSided, 1.0f);
    FrameAnimation(*shimmer, ShimmerFrames, 0.06f, 0.8f);
    shimmer->SetActive(false);
    view->Mod_Shimmer = shimmer;

    GameObject* shine = Child(root, "Shine");
    shine->transform()->localRotation = FaceSide;
    auto* shineSprite = shine->AddComponent<SpriteRenderer>();
    shineSprite->size = CardSize;
    shineSprite->SetFloat(OneSided, 1.0f);
    FrameAnimation(*shine, ShineFrames, 0.05f, 1.0f);
    shine->SetActive(false);
    view->Mod_Shine = shine;

    // Unlike the shimmer and shine, this object stays active and only its renderer is off. The
    // view receives the transform, through which the mark can be moved or scaled apart from the
    // card.
    GameObject* scratch = Child(root, "Scratch");
    scratch->transform()->localRotation = FaceSide;
    auto* scratchSprite = scratch->AddComponent<SpriteRenderer>();
    scratchSprite->sprite = "card/scratch";
    scratchSprite->SetFloat(OneSided, 1.0f);
    scratchSprite->size = {0.95f, 0.95f};
    scratchSprite->SetEnabled(false);
    view->Mod_CatScratch = scratch->transform();

    effects->cardExtensions = view;
    effects->CardFront = front;
    // The last argument is the duration in seconds. For the powered, reduced and death bursts it
    // is longer than the matching swap delay in CardParticleEffects, for example 0.9 against 0.6
    // for the reduced attack, so the sprite changes while the burst is still running. Keep that
    // order when tuning either value.
    effects->CardReveal = Particles(root, "FX_CardReveal", "sparkle", Color::white, 0.8f);
    effects->CopyCatFlas = Particles(root, "FX_CopyCatFlash", "flash", Color::RGB(255, 240, 200), 0.5f);
    effects->HeartPoweredReveal = Particles(root, "FX_HeartPoweredReveal", "sparkle", Color::RGB(120, 220, 90), 0.8f);
    effects->AttackPoweredReveal_1 = Particles(root, "FX_AttackPoweredReveal_1", "sparkle", Color::RGB(255, 200, 60), 0.8f);
    effects->AttackPoweredReveal_2 = Particles(root, "FX_AttackPoweredReveal_2", "ring", Color::RGB(255, 150, 40), 0.6f);
    effects->AttackReduceReveal = Particles(root, "FX_AttackReduceReveal", "splash", Color::RGB(90, 170, 255), 0.9f);
    effects->CardDeath = Particles(root, "FX_CardDeath", "dust", Color::RGB(90, 90, 90), 1.0f);
    effects->SmokeReveal = Particles(root, "FX_SmokeReveal", "smoke", Color::RGB(220, 220, 220), 1.0f);
    effects->CameraFlash = Particles(root, "FX_CameraFlash", "flash", Color::white, 0.3f);
}

} // namespace

// Created on the first call and shared by every later one, so callers get a reference that stays
// valid until the program ends. The leading colons are needed because inside CardTemplate the
// plain name Prefab means this function.
const ::Prefab& CardTemplate::Prefab()
{
    static const ::Prefab card{"Card", BuildCard};
    return card;
}

// Kept by hand: a sprite newly used in a builder has to be added here as well. The two arrow tip
// names do not occur in the builders, since the tip's figure comes from SpineArrow::TipFigure.
std::vector<std::string> CardTemplate::SpriteNames()
{
    std::vector<std::string> names{
        "card/back",
        "card/background_awake",
        "card/background_sleeping",
        "card/portrait_alfie",
        "card/portrait_luna",
        "card/portrait_catrat",
        "card/portrait_cuddles",
        "card/portrait_mittens",
        "card/portrait_princess",
        "card/portrait_snowball",
        "card/portrait_oscar",
        "card/ability_catnip",
        "card/ability_cheese",
        "card/ability_copycat",
        "card/ability_litterbox",
        "card/ability_scratchingpost",
        "card/ability_watergun",
        "card/death_mark",
        "card/icon_attack",
        "card/icon_attack_powered",
        "card/icon_attack_reduced",
        "card/icon_heart",
        "card/icon_heart_powered",
        "card/indicator_catnip",
        "card/indicator_watergun",
        "card/indicator_cheese",
        "card/indicator_scratcher_shield",
        "card/outline",
        "card/scratch",
        "card/arrow_base",
        "card/arrow_stem",
        "card/arrow_tip",
        "card/arrow_tip_white",
    };
    // Loops over pointers so the frame lists are not copied first; their 8, 8 and 3 names bring
    // the 33 above to 52.
    for (const auto* frames : {&ShimmerFrames, &ShineFrames, &SleepFrames})
        names.insert(names.end(), frames->begin(), frames->end());
    return names;
}

// Has to match the clips BuildCard passes to Sound, name for name.
std::vector<std::string> CardTemplate::SoundClips()
{
    return {"card_slide_3", "card_slide_5", "card_woosh_1", "slash_1", "litter_box_card"};
}
