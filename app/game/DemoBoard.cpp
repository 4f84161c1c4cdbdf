/*
 * Builds a fixed show board from hand-placed objects and then keeps it moving. Build lays down the
 * camera, table, slots, decks, cards and banner from back to front. MakeCard and MakeBack assemble
 * each card out of child objects through the small Add and Child helpers. Stacking is settled by
 * sorting layer names and by the order numbers handed to those helpers, so the numbers given in
 * Build must leave room for the ones MakeCard adds. Three of the finished cards are then passed to
 * a DemoMotion component on the camera object, which runs the tweens and the particle bursts.
 */
#include "app/game/DemoBoard.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <array>
#include <cmath>
#include <string>

namespace {

constexpr float CardW = 1.6f, CardH = 2.24f;
const Color Ink = Color::RGB(58, 40, 34);

// The renderer is returned so that a caller can still set its layer or effect values. oneSided is
// for cards that turn over: both faces stay in the scene, and the one turned away must not be
// drawn.
SpriteRenderer* AddSprite(GameObject* o, const std::string& name, glm::vec2 size, int order, bool oneSided = false) {
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = name;
    s->size = size;
    s->sortingOrder = order;
    if (oneSided) s->SetFloat("_Cull", 1.0f);
    return s;
}

// The position is relative to the parent, so everything hung on a card follows when its root is
// moved or turned.
GameObject* Child(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 local) {
    GameObject* o = scene.CreateObject(name, parent->transform());
    o->transform()->localPosition = local;
    return o;
}

TextRenderer* AddText(GameObject* o, const std::string& text, float size, int order, Color color) {
    auto* t = o->AddComponent<TextRenderer>();
    t->text = text;
    t->fontSize = size;
    t->sortingOrder = order;
    t->color = color;
    t->bold = true;
    return t;
}

// The initializers in Build fill these by position: art, ability, attack, health, sleeping,
// indicator. Adding or moving a field means changing those tables too.
struct CardLook {
    std::string art;        // portrait or ability art
    std::string ability;    // label, empty for Health cards
    int attack, health;
    bool sleeping = false;
    // MakeCard knows "catnip", "cheese", "watergun" and "shield"; another value, or an empty one,
    // leaves the card plain.
    std::string indicator;  // effect indicator shown, if any
};

// Returns the unparented root, with the face and the back as its children. The parts take orders
// base + 1 to base + 6, so cards that may overlap need bases more than 5 apart.
GameObject* MakeCard(Scene& scene, const std::string& name, glm::vec3 at, const CardLook& look, int base) {
    GameObject* root = scene.CreateObject(name);
    root->transform()->localPosition = at;
    GameObject* face = Child(scene, root, "Front", {0, 0, 0});
    AddSprite(face, look.sleeping ? "card/background_sleeping" : "card/background_awake", {CardW, CardH}, base + 1, true);
    auto* art = AddSprite(Child(scene, face, "Art", {0, 0.3f, 0}), look.art, {1.38f, 1.38f}, base + 2, true);
    if (look.sleeping) {
        art->SetFloat("_EffectAmount", 1.0f);
        AddSprite(Child(scene, face, "Sleep", {0.48f, 0.86f, 0}), "card/sleep_1", {0.5f, 0.5f}, base + 6, true);
    }
    if (!look.ability.empty()) {
        GameObject* label = Child(scene, face, "Ability_Name", {0, -0.45f, 0});
        AddText(label, look.ability, 0.2f, base + 2, Ink);
    }
    GameObject* atk = Child(scene, face, "Attack", {-0.5f, -0.82f, 0});
    AddSprite(atk, look.indicator == "catnip" ? "card/attack_powered" : "card/attack", {0.62f, 0.62f}, base + 3, true);
    GameObject* hp = Child(scene, face, "Heart", {0.5f, -0.82f, 0});
    AddSprite(hp, look.indicator == "cheese" ? "card/heart_powered" : "card/heart", {0.62f, 0.62f}, base + 3, true);
    // Chosen by the exact label text, so these two cards show "?" for both numbers whatever their
    // attack and health. The litter box in the hand is given 0 and 0 and shows neither.
    const bool hidden = look.ability == "LITTER BOX" || look.ability == "COPY CAT";
    auto* an = AddText(Child(scene, atk, "AttackNum", {0, -0.02f, 0}), hidden ? "?" : std::to_string(look.attack), 0.42f, base + 3, Color::white);
    an->outlineColor = Ink;
    if (look.sleeping) an->color = Color::RGB(226, 70, 60);
    auto* hn = AddText(Child(scene, hp, "HealthNum", {0, 0.02f, 0}), hidden ? "?" : std::to_string(look.health), 0.42f, base + 3, Color::white);
    hn->outlineColor = Ink;
    if (look.indicator == "watergun") AddSprite(Child(scene, atk, "Reduced", {0, 0, 0}), "card/attack_reduced", {0.62f, 0.62f}, base + 4, true);
    if (look.indicator == "shield") AddSprite(Child(scene, face, "Shield", {0, -0.82f, 0}), "card/indicator_scratcher_shield", {0.5f, 0.5f}, base + 4, true);
    if (look.indicator == "catnip") AddSprite(Child(scene, face, "Indicator", {-0.56f, 0.92f, 0}), "card/indicator_catnip", {0.42f, 0.42f}, base + 5, true);
    if (look.indicator == "cheese") AddSprite(Child(scene, face, "Indicator", {-0.56f, 0.92f, 0}), "card/indicator_cheese", {0.42f, 0.42f}, base + 5, true);
    // the back faces the other way, so a half turn shows it
    GameObject* back = Child(scene, root, "Back", {0, 0, 0.001f});
    back->transform()->SetLocalEulerAngles({0, 180, 0});
    // It can share base + 1 with the front background because the two are one-sided and face
    // opposite ways.
    AddSprite(back, "card/back", {CardW, CardH}, base + 1, true);
    return root;
}

// A lone back for cards that are never turned over: one sprite drawn from both sides, placed on
// the root itself. zTurn is in degrees.
GameObject* MakeBack(Scene& scene, const std::string& name, glm::vec3 at, float zTurn, int base) {
    GameObject* root = scene.CreateObject(name);
    root->transform()->localPosition = at;
    root->transform()->SetLocalEulerAngles({0, 0, zTurn});
    AddSprite(root, "card/back", {CardW, CardH}, base);
    return root;
}

// the demo's motion: one card keeps flipping, one lifts and drops, one bursts now and then
class DemoMotion : public Component {
public:
    // Build sets these after adding the component, and Start reads them once, so they must be
    // filled before Start runs. An empty one just leaves out its motion.
    Ref<GameObject> flipper, lifter, burster;
    void Start() override {
        if (GameObject* f = flipper.Get()) {
            auto seq = Tweens::NewSequence();
            seq->AppendInterval(1.0f);
            // Two half turns make a full one, so each loop begins at the angle where the last
            // began. One round takes 1.0 + 0.8 + 1.0 + 0.8 = 3.6 seconds.
            seq->Append(Tweens::RotateAdd(f->transform(), {0, 180, 0}, 0.8f));
            seq->AppendInterval(1.0f);
            seq->Append(Tweens::RotateAdd(f->transform(), {0, 180, 0}, 0.8f));
            seq->SetLoops(-1).SetLink(f);
        }
        if (GameObject* l = lifter.Get()) {
            // The resting place is read once and both moves aim at absolute positions, so the card
            // does not drift over many loops. The lift goes to z -0.9, toward the camera at z -10.
            const glm::vec3 p = l->transform()->localPosition;
            auto seq = Tweens::NewSequence();
            seq->Append(Tweens::MoveLocal(l->transform(), p + glm::vec3(0, 0, -0.9f), 0.4f));
            seq->AppendInterval(0.9f);
            seq->Append(Tweens::MoveLocal(l->transform(), p, 0.4f));
            seq->AppendInterval(0.9f);
            seq->SetLoops(-1).SetLink(l);
        }
    }
    void Update() override {
        // Play is called again only after a system has stopped, so bursts follow one another
        // without overlapping. The systems are looked up on the card root, which is where Build
        // adds them.
        if (GameObject* b = burster.Get())
            for (ParticleSystem* p : b->GetComponents<ParticleSystem>())
                if (!p->isPlaying()) p->Play();
    }
};

} // namespace

void DemoBoard::Build(Scene& scene) {
    // The layers come first because the renderers below refer to them by name; a sortingLayerName
    // must match one of these strings exactly.
    SortingLayer::SetLayers({"Background", "Default", "Cards", "CardFX", "UI"});
    // Stays open until Build returns, so every object and component below is created inside it.
    Scene::BuildScope scope(scene);
    GameObject* camObj = scene.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<Camera>();
    // Taken as a vertical angle, 60 degrees shows about 2 * 10.2 * tan(30) = 11.78 units at the
    // table's distance of 10.2, which the table's height of 11.8 just covers.
    cam->fieldOfView = 60.0f;
    cam->backgroundColor = Color::RGB(40, 28, 24);

    GameObject* table = scene.CreateObject("Table");
    table->transform()->localPosition = {0, 0, 0.2f};
    AddSprite(table, "board/table", {21.0f, 11.8f}, 0)->sortingLayerName = "Background";

    // Shared by the slots and the battle cards so that they line up. A slot is 1.6 * 1.12 = 1.79
    // wide, which leaves about half a unit between columns.
    const std::array<float, 3> xs{-2.3f, 0.0f, 2.3f};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = scene.CreateObject("BattleSlot");
            slot->transform()->localPosition = {xs[i], row == 0 ? -1.45f : 1.45f, 0.05f};
            AddSprite(slot, "board/battle_slot", {CardW * 1.12f, CardH * 1.1f}, 0)->sortingLayerName = "Background";
        }
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = scene.CreateObject("HandSlot");
        // Gives x = -4, -2, 0, 2 and 4. Both hands below repeat this formula, so a change here
        // must be made there as well.
        slot->transform()->localPosition = {-4.0f + 2.0f * static_cast<float>(i), -4.35f, 0.05f};
        AddSprite(slot, "board/hand_slot", {CardW * 1.08f, CardH * 1.06f}, 0)->sortingLayerName = "Background";
    }
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -6.9f : 6.9f, sy = side == 0 ? -2.0f : 2.0f;
        // Each further card is shifted a little, lies 0.01 nearer the camera and has an order one
        // higher, which gives the pile its thickness. Order 10 for the counter below keeps it
        // above orders 0 to 3 here.
        for (int k = 0; k < 4; ++k) MakeBack(scene, "DeckPile", {sx + 0.03f * k, sy + 0.04f * k, 0.1f - 0.01f * k}, side == 0 ? 4.0f : -4.0f, k)->GetComponent<SpriteRenderer>()->sortingLayerName = "Cards";
        GameObject* count = scene.CreateObject("CardCount");
        count->transform()->localPosition = {sx + 1.25f, sy - 0.75f, 0.0f};
        AddSprite(count, "board/card_count", {0.8f, 0.8f}, 10)->sortingLayerName = "Cards";
        // Fixed text, not tied to the four backs drawn in the pile.
        auto* n = AddText(count, side == 0 ? "17" : "19", 0.36f, 11, Color::white);
        n->sortingLayerName = "Cards";
    }
    GameObject* timer = scene.CreateObject("TurnTimer");
    timer->transform()->localPosition = {7.0f, -0.05f, 0.0f};
    AddSprite(timer, "board/turn_timer", {1.3f, 1.3f}, 0)->sortingLayerName = "Cards";
    AddText(timer, "25", 0.36f, 1, Ink)->sortingLayerName = "Cards";

    const CardLook player[3] = {{"card/portrait_Major_Mittens", "", 6, 7, false, "catnip"},
                                {"card/ability_ScratchingPost", "SCRATCH POST", 3, 5, false, "shield"},
                                {"card/portrait_Captain_Cuddles", "", 4, 2, true, ""}};
    const CardLook enemy[3] = {{"card/portrait_Commander_Catrat", "", 8, 6, false, "cheese"},
                               {"card/ability_WaterGun", "WATER GUN", 2, 4, false, "watergun"},
                               {"card/portrait_Private_Princess", "", 5, 5, false, ""}};
    GameObject* lifted = nullptr;
    GameObject* burst = nullptr;
    for (int i = 0; i < 3; ++i) {
        // Base 0 serves for all six battle cards, since they stand 2.3 apart and are 1.6 wide.
        GameObject* c = MakeCard(scene, "PlayerBattle" + std::to_string(i), {xs[i], -1.45f, 0.0f}, player[i], 0);
        if (i == 0) lifted = c;
        GameObject* e = MakeCard(scene, "EnemyBattle" + std::to_string(i), {xs[i], 1.45f, 0.0f}, enemy[i], 0);
        if (i == 0) burst = e;
    }
    const CardLook hand[5] = {{"card/portrait_Lieutenant_Luna", "", 3, 4, false, ""},
                              {"card/ability_Catnip", "CATNIP", 1, 2, false, ""},
                              {"card/portrait_Secret_Agent_Alfie", "", 7, 3, false, ""},
                              {"card/ability_LitterBox", "LITTER BOX", 0, 0, false, ""},
                              {"card/portrait_Sergeant_Snowball", "", 2, 9, false, ""}};
    GameObject* flipper = nullptr;
    for (int i = 0; i < 5; ++i) {
        // Steps of 10 keep neighbours apart: the first card uses orders 21 to 26, the second 31 to
        // 36.
        GameObject* c = MakeCard(scene, "PlayerHand" + std::to_string(i), {-4.0f + 2.0f * static_cast<float>(i), -4.35f, -0.05f}, hand[i], 20 + 10 * i);
        if (i == 2) flipper = c;
        MakeBack(scene, "EnemyHand", {-4.0f + 2.0f * static_cast<float>(i), 4.55f, 0.0f}, 180.0f, 20 + i);
    }
    if (burst) {
        auto* p = burst->AddComponent<ParticleSystem>();
        p->effect = "sparkle";
        p->startColor = Color::RGB(255, 214, 90);
        p->duration = 1.2f;
        p->burstCount = 28;
        p->spread = 1.6f;
        p->sortingLayerName = "CardFX";
    }
    GameObject* banner = scene.CreateObject("TurnBanner");
    banner->transform()->localPosition = {0, 0, -0.3f};
    AddSprite(banner, "board/turn_banner", {6.0f, 1.1f}, 0)->sortingLayerName = "UI";
    AddText(banner, "YOUR TURN", 0.5f, 1, Color::white)->sortingLayerName = "UI";
    banner->GetComponent<TextRenderer>()->outlineColor = Ink;

    // The camera object carries the motion, so it does not depend on any one card.
    auto* motion = camObj->AddComponent<DemoMotion>();
    motion->flipper = flipper;
    motion->lifter = lifted;
    motion->burster = burst;
}
