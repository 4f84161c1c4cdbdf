#include "scene/TutorialPointers.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "scene/BoardLayout.h"
#include "story/PointerPath.h"
#include "story/TutorialHelper.h"

#include <string>
#include <vector>

namespace {

using namespace BoardLayout;

constexpr float PawZ = -1.5f;             // in front of raised cards and the arrow
constexpr glm::vec2 PawSize{0.9f, 1.35f}; // the art is 2:3, the fingertip at its top centre
constexpr float TipInset = 0.08f;         // from the art's top edge to the fingertip

glm::vec3 At(float x, float y)
{
    return {x, y, PawZ};
}

// A pointer object whose paw child leans by the given angle (degrees, counter-clockwise) and
// keeps its fingertip on the path's points.
GameObject* Pointer(Scene& scene, Transform* parent, const std::string& name, std::vector<glm::vec3> points, float lean,
                    float passSeconds, float restSeconds)
{
    GameObject* holder = scene.CreateObject(name, parent);
    GameObject* paw = scene.CreateObject("Paw", holder->transform());
    paw->transform()->SetLocalEulerAngles({0.0f, 0.0f, lean});
    GameObject* art = scene.CreateObject("PawArt", paw->transform());
    art->transform()->localPosition = {0.0f, -(PawSize.y * 0.5f - TipInset), 0.0f};
    auto* sprite = art->AddComponent<SpriteRenderer>();
    sprite->sprite = "story/pointer_paw";
    sprite->size = PawSize;
    sprite->sortingLayerName = "CardFX";
    sprite->sortingOrder = 200;
    auto* path = holder->AddComponent<PointerPath>();
    path->Pointer = paw;
    path->Points = std::move(points);
    path->PassSeconds = passSeconds;
    path->RestSeconds = restSeconds;
    holder->SetActive(false);
    return holder;
}

} // namespace

void TutorialPointers::Build(Scene& scene, TutorialHelper& helper)
{
    Transform* root = helper.transform();
    const float slot2 = BattleSlotX[1];
    // a card's values sit in its lower corners: attack left, health right
    const float valuesY = EnemyBattleY - 0.5f;
    helper.Hand1_to_Slot2 =
        Pointer(scene, root, "Hand1_to_Slot2",
                {At(HandSlotX[0], PlayerHandY - 0.1f), At(HandSlotX[0], PlayerHandY + 0.1f), At(slot2, PlayerBattleY - 0.15f)},
                -24.0f, 1.5f, 0.6f);
    helper.Slot2_to_Enemey2 = Pointer(scene, root, "Slot2_to_Enemey2",
                                      {At(slot2, PlayerBattleY - 0.2f), At(slot2, EnemyBattleY - 0.15f)}, 0.0f, 1.2f, 0.6f);
    // the two value pointers tap their number from below, leaning apart so both read at once
    const glm::vec3 health = At(slot2 + 0.28f, valuesY - 0.12f);
    const glm::vec3 attack = At(slot2 - 0.28f, valuesY - 0.12f);
    helper.Enemy2_PointHealth =
        Pointer(scene, root, "Enemy2_PointHealth",
                {health + glm::vec3{0.12f, -0.22f, 0.0f}, health, health + glm::vec3{0.12f, -0.22f, 0.0f}}, 18.0f, 0.7f, 0.15f);
    helper.Enemy2_PointAttack = Pointer(
        scene, root, "Enemy2_PointAttack",
        {attack + glm::vec3{-0.12f, -0.22f, 0.0f}, attack, attack + glm::vec3{-0.12f, -0.22f, 0.0f}}, -18.0f, 0.7f, 0.15f);
}
