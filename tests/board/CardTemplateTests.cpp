#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/CardParticleEffects.h"
#include "board/CardTemplate.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/SpriteRenderer.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <set>

TEST(CardTemplate, BuildsEveryPartTheViewNeeds)
{
    HeadlessWorld world;
    GameObject* root = world.scene().Instantiate(CardTemplate::Prefab());
    auto* view = root->GetComponent<CardExtensions>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CardParent, root->transform());
    ASSERT_NE(view->CardFront, nullptr);
    EXPECT_EQ(view->CardFront->transform()->parent(), root->transform()); // the face is a direct child of the root
    EXPECT_NE(view->CardFront->gameObject()->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(view->Mod_CatScratchSprite, nullptr);
    EXPECT_NE(view->Mod_ShimmerSprite, nullptr);
    EXPECT_NE(view->Mod_ShineSprite, nullptr);
    EXPECT_NE(view->CardFront->SleepIndicatorSprite, nullptr);
    EXPECT_EQ(view->ParticleEffects, root->GetComponent<CardParticleEffects>());
    EXPECT_EQ(root->GetComponents<AudioSource>().size(), 5u);
    EXPECT_EQ(view->State, CardState::None);
    EXPECT_FALSE(view->Raised);

    // every sprite drawn by the template is one the art pipeline knows
    const auto names = CardTemplate::SpriteNames();
    const std::set<std::string> known(names.begin(), names.end());
    for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>(true)) {
        if (!r->sprite.empty()) {
            EXPECT_TRUE(known.count(r->sprite)) << r->sprite;
        }
    }
}

TEST(CardTemplate, ShowsItsBackUntilTurnedFaceUp)
{
    HeadlessWorld world;
    GameObject* root = world.scene().Instantiate(CardTemplate::Prefab());
    auto* view = root->GetComponent<CardExtensions>();
    // a one-sided part is seen from the camera (at −z) when its front, its −z side, points to −z
    const auto facesViewer = [](SpriteRenderer* r) { return r->transform()->TransformDirection({0, 0, -1}).z < -0.99f; };
    EXPECT_FLOAT_EQ(view->CardBackSprite->GetFloat("_Cull"), 1.0f);
    EXPECT_FLOAT_EQ(view->CardFront->BackgroundSprite->GetFloat("_Cull"), 1.0f);
    EXPECT_TRUE(facesViewer(view->CardBackSprite));
    EXPECT_FALSE(facesViewer(view->CardFront->BackgroundSprite));
    EXPECT_FALSE(facesViewer(view->Mod_Highlight));
    root->transform()->Rotate({0, 180, 0});
    EXPECT_FALSE(facesViewer(view->CardBackSprite));
    EXPECT_TRUE(facesViewer(view->CardFront->BackgroundSprite));
    EXPECT_TRUE(facesViewer(view->Mod_Highlight));
    // and upright: the face's up is the world's up
    EXPECT_GT(view->CardFront->transform()->up().y, 0.99f);
}
