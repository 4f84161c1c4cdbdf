#pragma once
// The cats' figures: one skeleton per cat (tail, body, arm, head, mouth, each its own art) with
// the idle breath, the talk and the hurt flinch, standing beside the board on either side.
#include "rules/Characters.h"

#include <memory>
#include <string>

class Component;
class GameObject;
struct SkeletonData;

namespace Figures {
// the art's short name of a cat: "luna", "mittens", ...
[[nodiscard]] std::string ArtName(Characters c);
[[nodiscard]] std::shared_ptr<const SkeletonData> Skeleton(Characters c);
// The figure as a child of the owner's object, hidden or shown as the caller decides; right-side
// figures face left.
GameObject* Build(Component& owner, Characters c, bool right);
} // namespace Figures
