#pragma once
// A card object made from the card template in a headless world, with its parts at hand.
#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/CardParticleEffects.h"
#include "board/CardTemplate.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "rules/Card.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>

class CardViewTest : public ::testing::Test {
protected:
    HeadlessWorld world;

    GameObject* MakeCard(std::shared_ptr<Card> c, glm::vec3 at = {0, 0, 0})
    {
        GameObject* root = world.scene().Instantiate(CardTemplate::Prefab());
        root->transform()->SetPosition(at);
        root->GetComponent<CardExtensions>()->UpdateCardDisplay(std::move(c), nullptr, true);
        return root;
    }
    // A camera like the game's: in front of the board, looking at it.
    Camera* MakeCamera(bool orthographic = false)
    {
        Screen::SetSize(1280, 720);
        GameObject* o = world.scene().CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform()->localPosition = {0, 0, -10};
        auto* c = o->AddComponent<Camera>();
        c->orthographic = orthographic;
        return c;
    }
    // The card turned face up, as its creator does for the player's cards.
    static void FaceUp(GameObject* root) { root->transform()->Rotate({0, 180, 0}); }
    static std::shared_ptr<Card> Plain(int value, DeckType deck = DeckType::Lieutenant_Luna)
    {
        return std::make_shared<Card>(value, value, CardSuit::Health, deck);
    }
    static CardExtensions* View(GameObject* root) { return root->GetComponent<CardExtensions>(); }
    static CardFrontExtension* Face(GameObject* root) { return View(root)->CardFront; }
    static std::string AttackText(GameObject* root) { return Face(root)->AttackNum->text; }
    static std::string HealthText(GameObject* root) { return Face(root)->HealthNum->text; }
};
