#pragma once
// Position, rotation and scale of a scene object relative to its parent. Axes follow the
// board's convention: x right, y up, z away from the viewer; Euler angles are degrees applied
// about z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner(owner) { }

    // hierarchy
    [[nodiscard]] GameObject* gameObject() const { return owner; }
    [[nodiscard]] Transform* parent() const { return parentT; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children; }
    // Direct child by name, or a path of names separated by '/'.
    [[nodiscard]] Transform* Find(const std::string& path) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    [[nodiscard]] bool IsChildOf(const Transform* other) const;

    // local pose
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // world pose
    [[nodiscard]] glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    [[nodiscard]] glm::quat rotation() const;
    void SetRotation(glm::quat world);
    [[nodiscard]] glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    [[nodiscard]] glm::vec3 lossyScale() const;
    [[nodiscard]] const glm::mat4& localToWorldMatrix() const;
    [[nodiscard]] const glm::mat4& worldToLocalMatrix() const;
    // Both at the cost of one look up the hierarchy.
    [[nodiscard]] std::pair<const glm::mat4&, const glm::mat4&> WorldMatrices() const;

    // conversions
    [[nodiscard]] glm::vec3 TransformPoint(glm::vec3 local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 TransformDirection(glm::vec3 local) const;
    [[nodiscard]] glm::vec3 forward() const { return TransformDirection({0, 0, 1}); }
    [[nodiscard]] glm::vec3 up() const { return TransformDirection({0, 1, 0}); }
    [[nodiscard]] glm::vec3 right() const { return TransformDirection({1, 0, 0}); }

    // Turns about an axis of the object's own frame.
    void Rotate(glm::vec3 eulerDegrees);
    void Translate(glm::vec3 delta) { localPosition += delta; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner;
    Transform* parentT = nullptr;
    std::vector<Transform*> children;

    // The world matrix and its inverse are asked for many times a frame between changes. They are
    // kept with the local pose and the parent's matrix stamp they were made from: any difference
    // (the pose fields are set directly) makes them again, with the same arithmetic.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    mutable Pose cachedPose{};
    mutable const Transform* cachedParent = nullptr;
    mutable uint64_t cachedParentStamp = 0;
    mutable uint64_t stamp = 0; // 0: nothing kept; else unique to the kept world matrix
    mutable uint64_t inverseStamp = 0;
    mutable glm::mat4 world{1.0f};
    mutable glm::mat4 inverseWorld{1.0f};
};

// Euler degrees (z, then x, then y) to a rotation and back; angles come back in [0, 360).
[[nodiscard]] glm::quat EulerToQuat(glm::vec3 degrees);
[[nodiscard]] glm::vec3 QuatToEuler(glm::quat q);
