/*
 * Turns parent-relative poses into world ones and back, and edits the child lists that form the
 * hierarchy. World reads climb the parent chain: points go through a kept matrix, while rotation
 * and scale are multiplied level by level. World setters convert into the parent's frame and write
 * only the local fields. Nothing has to announce a change of pose, because each matrix request
 * compares the local pose and the parent's stamp with those the kept matrix was made from.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

glm::quat EulerToQuat(glm::vec3 d)
{
    // most turns are about one axis; skipping the others saves their sines
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = r.x != 0.0f ? glm::angleAxis(r.x, glm::vec3(1, 0, 0)) : glm::quat(1, 0, 0, 0);
    const glm::quat qy = r.y != 0.0f ? glm::angleAxis(r.y, glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
    const glm::quat qz = r.z != 0.0f ? glm::angleAxis(r.z, glm::vec3(0, 0, 1)) : glm::quat(1, 0, 0, 0);
    // Applied to a vector, the rightmost factor acts first. QuatToEuler takes apart this same
    // product, so the two must change together.
    return qy * qx * qz;
}

namespace {
float Wrap360(float a)
{
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below. Rounding noise such as -0.0001
    // would end up just under 360, or at 360 itself, and is snapped to 0.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}
} // namespace

glm::vec3 QuatToEuler(glm::quat q)
{
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    // With x at a quarter turn, y and z turn about the same line and only their combination can be
    // recovered. The other branch gives it all to y: x 90, y 30, z 10 comes back as x 90, y 20, z
    // 0, which is the same rotation.
    if (std::abs(sx) < 0.99999f) {
        x = PortableMath::Asin(std::clamp(sx, -1.0f, 1.0f));
        y = PortableMath::Atan2(m[2][0], m[2][2]);
        z = PortableMath::Atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = PortableMath::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parentT || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    // the world pose is read only when it is to be kept (objects are mostly made in place)
    const glm::vec3 wp = worldPositionStays ? position() : glm::vec3(0.0f);
    const glm::quat wr = worldPositionStays ? rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 ws = worldPositionStays ? lossyScale() : glm::vec3(1.0f);
    // Read before the parent changes, so that the call at the end can pass on the old state.
    const bool wasActive = owner->activeInHierarchy();
    if (parentT) {
        auto& sib = parentT->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parentT = newParent;
    GameObject::HierarchyChanged();
    if (parentT) parentT->children.push_back(this);
    if (worldPositionStays) {
        // These setters convert through parentT, so they must run after it has been replaced.
        SetPosition(wp);
        SetRotation(wr);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. An axis where the
        // parent's scale is 0 can't be divided and takes the world value as it is.
        const glm::vec3 ps = parentT ? parentT->lossyScale() : glm::vec3(1.0f);
        localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    owner->HierarchyActiveChanged(wasActive);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const
{
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children) {
        if (c->owner->IsDestroyed() || c->owner->name != head) continue;
        if (slash == std::string::npos) return c;
        // A matching child without the rest of the path doesn't end the search; later siblings of
        // the same name are tried too.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const
{
    if (!parentT) return 0;
    auto& sib = parentT->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!parentT) return;
    auto& sib = parentT->children;
    // Taken out first, so the index counts among the remaining siblings: moving A to 1 in A, B, C
    // gives B, A, C. An index past the end places it last.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->parentT)
        if (t == other) return true;
    return false;
}

glm::vec3 Transform::localEulerAngles() const
{
    return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees)
{
    localRotation = EulerToQuat(degrees);
}

namespace {
// Shared by all transforms and raised before use, so no two rebuilt matrices carry the same stamp
// and 0 stays free to mean none.
uint64_t lastStamp = 0;
} // namespace

namespace {
// Floats only (no padding); their bits are what is compared, so 0 and -0 differ.
template <class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison): bits, on purpose
}
} // namespace

const glm::mat4& Transform::localToWorldMatrix() const
{
    // This call must come before the parent's stamp is read, since it may rebuild the parent's
    // matrix and renew that stamp.
    const glm::mat4* parentWorld = parentT ? &parentT->localToWorldMatrix() : nullptr;
    const uint64_t parentStamp = parentT ? parentT->stamp : 0;
    // bitwise (0 and -0 differ), so that a kept matrix is exactly the one the arithmetic would give;
    // this check runs for every level above every transform asked, so it compares in place
    if (stamp != 0 && cachedParent == parentT && cachedParentStamp == parentStamp && SameBits(cachedPose.position, localPosition) &&
        SameBits(cachedPose.rotation, localRotation) && SameBits(cachedPose.scale, localScale))
        return world;
    const Pose pose{localPosition, localRotation, localScale};
    const glm::mat4 m =
        glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    world = parentWorld ? *parentWorld * m : m;
    cachedPose = pose;
    cachedParent = parentT;
    cachedParentStamp = parentStamp;
    // The new stamp is what makes children rebuild on their next request and marks the kept
    // inverse as outdated.
    stamp = ++lastStamp;
    return world;
}

const glm::mat4& Transform::worldToLocalMatrix() const
{
    return WorldMatrices().second;
}

std::pair<const glm::mat4&, const glm::mat4&> Transform::WorldMatrices() const
{
    const glm::mat4& m = localToWorldMatrix();
    if (inverseStamp != stamp) {
        inverseWorld = glm::inverse(m);
        inverseStamp = stamp;
    }
    // Both references point at this transform's own storage; a later request after a pose change
    // overwrites what they show.
    return {m, inverseWorld};
}

glm::vec3 Transform::position() const
{
    return parentT ? parentT->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(glm::vec3 world)
{
    localPosition = parentT ? parentT->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const
{
    return parentT ? parentT->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(glm::quat world)
{
    localRotation = parentT ? glm::normalize(glm::inverse(parentT->rotation()) * world) : world;
}

glm::vec3 Transform::eulerAngles() const
{
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees)
{
    SetRotation(EulerToQuat(degrees));
}

// Multiplies axis by axis and ignores rotation, so it is approximate under a turned, unevenly
// scaled hierarchy.
glm::vec3 Transform::lossyScale() const
{
    return parentT ? parentT->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const
{
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const
{
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Only rotation applies, so a direction keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(glm::vec3 local) const
{
    return rotation() * local;
}

void Transform::Rotate(glm::vec3 eulerDegrees)
{
    // Multiplying on the right turns about the object's own axes; normalizing keeps rounding from
    // building up over repeated turns.
    localRotation = glm::normalize(localRotation * EulerToQuat(eulerDegrees));
}
