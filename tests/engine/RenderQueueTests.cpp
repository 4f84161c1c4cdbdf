/*
 * Checks which renderers the render queue hands out and in what order, by building small scenes
 * and comparing object names. Sprite makes one renderer with chosen layer, order and depth, and
 * Names turns the collected items back into names, so a failure prints something readable. World
 * renderers come from Collect and interface ones from CollectInterface. No frame has to run first:
 * the queue is read straight from the scene's present state.
 */
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderQueue.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UIRect.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {
SpriteRenderer* Sprite(Scene& s, const char* name, const char* layer, int order, float z)
{
    GameObject* o = s.CreateObject(name);
    o->transform()->localPosition = {0, 0, z};
    auto* r = o->AddComponent<SpriteRenderer>();
    // Any non-empty name will do; a renderer with an empty sprite is left out of the queue.
    r->sprite = "x";
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

std::vector<std::string> Names(const std::vector<RenderItem>& items)
{
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const RenderItem& i : items) out.push_back(i.Renderer->gameObject()->name);
    return out;
}
} // namespace

TEST(RenderQueue, SortsByLayerThenOrderThenFartherFirst)
{
    HeadlessWorld w;
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    GameObject* camObj = w.scene().CreateObject("cam");
    camObj->tag = "MainCamera";
    // From z -10, "far" at 3 is 13 units away and "near" at -2 is 8, so with equal layer and order
    // "far" comes first.
    camObj->transform()->localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<Camera>();
    Sprite(w.scene(), "front", "Front", -5, 5);
    Sprite(w.scene(), "near", "Default", 1, -2);
    Sprite(w.scene(), "far", "Default", 1, 3);
    Sprite(w.scene(), "low", "Default", 0, -9);
    Sprite(w.scene(), "back", "Back", 99, -9);
    // A layer name not in the list sorts as "Default". With order 0 it ties with "low", and at
    // distance 2 against 1 it goes first.
    Sprite(w.scene(), "unknown layer", "Nope", 0, -8);
    EXPECT_EQ(Names(RenderQueue::Collect(w.scene(), cam)),
              (std::vector<std::string>{"back", "unknown layer", "low", "far", "near", "front"}));
    // The layer list is set by a static call, not on the world, so it is put back for later tests.
    SortingLayer::SetLayers({"Default"});
}

TEST(RenderQueue, LeavesOutWhatCannotBeSeen)
{
    HeadlessWorld w;
    Sprite(w.scene(), "shown", "Default", 0, 0);
    // This sprite and the next three start out visible and then break one condition each, so a
    // wrong entry names the check that failed.
    Sprite(w.scene(), "no art", "Default", 0, 0)->sprite.clear();
    Sprite(w.scene(), "invisible", "Default", 0, 0)->color.a = 0.0f;
    Sprite(w.scene(), "disabled", "Default", 0, 0)->SetEnabled(false);
    Sprite(w.scene(), "inactive", "Default", 0, 0)->gameObject()->SetActive(false);
    GameObject* t = w.scene().CreateObject("silent text");
    t->AddComponent<TextRenderer>()->maxVisibleCharacters = 0;
    t->GetComponent<TextRenderer>()->text = "hidden";
    GameObject* p = w.scene().CreateObject("idle burst");
    p->AddComponent<ParticleSystem>();
    EXPECT_EQ(Names(RenderQueue::Collect(w.scene(), nullptr)), (std::vector<std::string>{"shown"}));
    // Playing is enough to be collected, before any frame has run: "shown" plus the burst makes 2.
    p->GetComponent<ParticleSystem>()->Play();
    EXPECT_EQ(RenderQueue::Collect(w.scene(), nullptr).size(), 2u);
}

TEST(RenderQueue, InterfaceRenderersLeaveTheBoardAndSortByTheirRectsOrder)
{
    HeadlessWorld w;
    Sprite(w.scene(), "board", "Default", 0, 0);
    SpriteRenderer* top = Sprite(w.scene(), "top", "Default", -5, 0);
    // The sorting orders, -5 here and 50 for "low", run against the rect orders 9 and 1, so the
    // expected result holds only if the rect decides.
    top->gameObject()->AddComponent<UIRect>()->order = 9;
    SpriteRenderer* low = Sprite(w.scene(), "low", "Default", 50, 0);
    low->gameObject()->AddComponent<UIRect>()->order = 1;
    SpriteRenderer* hidden = Sprite(w.scene(), "hidden", "Default", 0, 0);
    // A disabled rect does not send its sprite back to the world: "hidden" is in neither list.
    hidden->gameObject()->AddComponent<UIRect>()->SetEnabled(false);
    SpriteRenderer* button = Sprite(w.scene(), "world button", "Default", 1, 0);
    button->gameObject()->AddComponent<UIRect>()->worldSize = {0.5f, 0.5f}; // a click area over a world object
    EXPECT_EQ(Names(RenderQueue::Collect(w.scene(), nullptr)), (std::vector<std::string>{"board", "world button"}));
    EXPECT_EQ(Names(RenderQueue::CollectInterface(w.scene())), (std::vector<std::string>{"low", "top"}));
}
