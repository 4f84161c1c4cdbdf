/*
 * Builds the cats' figures from data written in code: a six-bone skeleton with three clips, and a
 * scene object that plays it. Build() asks Skeleton() for the cat's data, which Make() assembles
 * on first use from the name ArtName() gives, then creates a child of the owner with a
 * SkeletonAnimation and a SpineCharacter. The finished skeletons stay in a static table for the
 * rest of the program. Clip names are plain strings that SpineCharacter repeats as "idle", "talk"
 * and "hurt", so a rename has to happen in both places.
 */
#include "figures/Figures.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "figures/SpineCharacter.h"
#include "rules/EnumNames.h"

#include <array>

namespace {

// where the feet stand: beside the battle rows, clear of the hands, the decks and the timers
constexpr glm::vec3 LeftFeet{-3.9f, -2.15f, -0.05f};
// Mirrors the left figure's x, but stands 1.8 units higher (-0.35 against -2.15).
constexpr glm::vec3 RightFeet{3.9f, -0.35f, -0.05f};
constexpr int FigureOrder = 10; // above the table and the backdrop, still in the background layer

BoneKey K(float t, BonePose pose, Ease ease = Ease::InOutSine)
{
    return BoneKey{t, pose, ease};
}
// Zero offset and unit scale leave the rotation as the one thing such a key changes.
BonePose Rot(float degrees)
{
    return BonePose{{0, 0}, degrees, {1, 1}};
}
BonePose Scale(float x, float y)
{
    return BonePose{{0, 0}, 0.0f, {x, y}};
}

// Parents are listed before their children, and the timelines below refer to bones by these names.
std::shared_ptr<SkeletonData> Make(const std::string& art)
{
    auto d = std::make_shared<SkeletonData>();
    // For "luna" the body's sprite becomes "figure/luna_body".
    const std::string p = "figure/" + art + "_";
    // name, parent, position, rotation, scale, sprite, size, sprite offset, order
    d->bones.push_back(BoneData{"root", "", {0, 0}, 0, {1, 1}, "", {1, 1}, {0, 0}, 0});
    // The offset is half the height, 1.7 / 2 = 0.85, so a sprite centred on it has its lower edge
    // at the bone's origin, where the feet stand.
    d->bones.push_back(BoneData{"body", "root", {0, 0}, 0, {1, 1}, p + "body", {1.5f, 1.7f}, {0, 0.85f}, 1});
    d->bones.push_back(BoneData{"tail", "body", {-0.5f, 0.35f}, 0, {1, 1}, p + "tail", {0.9f, 1.3f}, {-0.3f, 0.55f}, 0});
    d->bones.push_back(BoneData{"head", "body", {0, 1.5f}, 0, {1, 1}, p + "head", {2.0f, 2.0f}, {0, 0.48f}, 2});
    d->bones.push_back(BoneData{"arm", "body", {0.38f, 1.3f}, 0, {1, 1}, p + "arm", {0.5f, 0.95f}, {0.05f, -0.33f}, 3});
    // This sprite has no cat prefix: all cats share it. The resting scale of 0.12 flattens it to
    // 0.26 * 0.12 = 0.0312 high, a closed mouth.
    d->bones.push_back(BoneData{"mouth", "head", {0, 0.1f}, 0, {1, 0.12f}, "figure/mouth", {0.32f, 0.26f}, {0, -0.06f}, 4});

    // a slow breath, the tail swaying
    d->clips.push_back(SkeletonClip{"idle",
                                    2.4f,
                                    {
                                        {"body", {K(0, Scale(1, 1)), K(1.2f, Scale(1.0f, 1.035f)), K(2.4f, Scale(1, 1))}},
                                        {"tail", {K(0, Rot(-6)), K(1.2f, Rot(8)), K(2.4f, Rot(-6))}},
                                        {"arm", {K(0, Rot(0)), K(1.2f, Rot(3)), K(2.4f, Rot(0))}},
                                    }});
    // the mouth opens and closes, the head bobs, the paw gestures
    d->clips.push_back(SkeletonClip{"talk",
                                    0.44f,
                                    {
                                        {"mouth", {K(0, Scale(1, 1)), K(0.2f, Scale(1, 7.5f)), K(0.44f, Scale(1, 1))}},
                                        {"head", {K(0, Rot(0)), K(0.22f, BonePose{{0, 0.03f}, 3.0f, {1, 1}}), K(0.44f, Rot(0))}},
                                        {"arm", {K(0, Rot(0)), K(0.22f, Rot(-16)), K(0.44f, Rot(0))}},
                                    }});
    // knocked back and squashed, then straight again by the end
    d->clips.push_back(SkeletonClip{
        "hurt",
        SpineCharacter::DamageSeconds,
        {
            {"body",
             {K(0, BonePose{}, Ease::OutQuad), K(0.1f, BonePose{{-0.18f, 0}, -10.0f, {1.05f, 0.93f}}),
              K(SpineCharacter::DamageSeconds, BonePose{})}},
            {"head", {K(0, Rot(0), Ease::OutQuad), K(0.1f, Rot(14)), K(SpineCharacter::DamageSeconds, Rot(0))}},
            {"mouth", {K(0, Scale(1, 1), Ease::OutQuad), K(0.1f, Scale(1, 6)), K(SpineCharacter::DamageSeconds, Scale(1, 1))}},
            {"arm", {K(0, Rot(0), Ease::OutQuad), K(0.1f, Rot(34)), K(SpineCharacter::DamageSeconds, Rot(0))}},
            {"tail", {K(0, Rot(0), Ease::OutQuad), K(0.1f, Rot(30)), K(SpineCharacter::DamageSeconds, Rot(0))}},
        }});
    d->defaultClip = "idle";
    return d;
}

} // namespace

std::string Figures::ArtName(Characters c)
{
    switch (c) {
    case Characters::Lieutenant_Luna:
        return "luna";
    case Characters::Secret_Agent_Alfie:
        return "alfie";
    case Characters::Major_Mittens:
        return "mittens";
    case Characters::Private_Princess:
        return "princess";
    case Characters::Special_Ops_Oscar:
        return "oscar";
    case Characters::Sergeant_Snowball:
        return "snowball";
    case Characters::Captain_Cuddles:
        return "cuddles";
    case Characters::Commander_Catrat:
        return "catrat";
    default:
        return "";
    }
}

std::shared_ptr<const SkeletonData> Figures::Skeleton(Characters c)
{
    // made once per cat; both sides share it
    static std::array<std::shared_ptr<const SkeletonData>, 9> made{};
    const int i = static_cast<int>(c);
    // Has to come before the table is indexed: it has nine slots, and slot 0 is never filled.
    if (i < 1 || i > 8) return nullptr;
    if (!made[i]) made[i] = Make(ArtName(c));
    return made[i];
}

// Returns null without creating an object when the cat has no skeleton. The new object belongs to
// the owner's scene; the caller gets a plain pointer.
GameObject* Figures::Build(Component& owner, Characters c, bool right)
{
    auto data = Skeleton(c);
    if (!data) return nullptr;
    const std::string name = ToString(c) + (right ? "_Right" : "_Left");
    GameObject* o = owner.scene()->CreateObject(name, owner.transform());
    o->transform()->localPosition = right ? RightFeet : LeftFeet;
    // Mirroring also turns the clips around: the hurt clip's push of -0.18 in x becomes +0.18
    // here, so either figure is knocked away from the middle of the board.
    if (right) o->transform()->localScale = {-1.0f, 1.0f, 1.0f};
    auto* figure = o->AddComponent<SkeletonAnimation>();
    figure->sortingLayerName = "Background";
    figure->sortingOrder = FigureOrder;
    figure->Build(data);
    // SpineCharacter looks for a SkeletonAnimation on its own object, so that component is added
    // and built first.
    o->AddComponent<SpineCharacter>();
    return o;
}
