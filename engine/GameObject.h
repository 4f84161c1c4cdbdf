#pragma once
// A scene object: named, tagged, active or not, with a transform and components.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class Scene;
class GameObject;

// An object's tag: reads as its string, and tells the scene when it changes, so that look-ups by
// tag need not walk every object.
class ObjectTag {
public:
    explicit ObjectTag(GameObject* owner) : owner(owner) { }
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other)
    {
        if (this != &other) *this = other.value;
        return *this;
    }
    ObjectTag& operator=(std::string text);
    ObjectTag& operator=(const char* text) { return *this = std::string(text); }

    [[nodiscard]] const std::string& str() const { return value; }
    operator const std::string&() const { return value; } // NOLINT(google-explicit-constructor): reads as its text
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value == b.value; }
    friend bool operator==(const ObjectTag& a, const std::string& b) { return a.value == b; }
    friend bool operator==(const ObjectTag& a, const char* b) { return a.value == b; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t);

private:
    GameObject* owner;
    std::string value = "Untagged";
};

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    ObjectTag tag{this};

    // activity
    [[nodiscard]] bool activeSelf() const { return activeOwn; }
    [[nodiscard]] bool activeInHierarchy() const
    {
        return activeCachedAt == hierarchyVersion ? activeCached : FindActiveInHierarchy();
    }
    // Bumped whenever any object's own activity or parent changes; cached answers then expire.
    static void HierarchyChanged() { ++hierarchyVersion; }
    [[nodiscard]] static uint64_t HierarchyVersion() { return hierarchyVersion; }
    void SetActive(bool value);
    [[nodiscard]] bool CompareTag(const std::string& t) const { return tag == t; }

    // transform
    [[nodiscard]] Transform* transform() { return &trans; }
    [[nodiscard]] const Transform* transform() const { return &trans; }
    [[nodiscard]] Scene* scene() const { return owningScene; }

    // components
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        c->runsUpdate = !InheritsDefaultUpdate<T>;
        c->runsLateUpdate = !InheritsDefaultLateUpdate<T> && !LateUpdatesOnRequest<T>;
        c->runsFixedUpdate = !InheritsDefaultFixedUpdate<T>;
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const
    {
        // Asked again and again of the same objects; the answer per type holds until the
        // object's components change (one is added or destroyed), which forgets them all.
        const void* key = &TypeKey<T>::Key;
        for (const Lookup& l : lookups)
            if (l.Type == key) return static_cast<T*>(l.Found);
        T* found = nullptr;
        for (const auto& c : components)
            if (!c->IsDestroyed())
                if (T* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        lookups.push_back({key, found});
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : components)
            if (!c->IsDestroyed())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : trans.Children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const
    {
        for (const Transform* t = &trans; t; t = t->parent())
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class ObjectTag;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : trans.Children()) child->gameObject()->CollectInChildren(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> component);
    [[nodiscard]] bool FindActiveInHierarchy() const; // walks up and keeps the answer
    // GetComponent's answers, by type; cleared whenever a component is added or destroyed
    template <class T>
    struct TypeKey {
        static inline const char Key = 0; // its address stands for T
    };
    struct Lookup {
        const void* Type;
        void* Found; // a T*, or null
    };
    mutable std::vector<Lookup> lookups;
    // Runs enable or disable hooks below this object after its hierarchy activity changed.
    void HierarchyActiveChanged(bool wasActive);

    Scene* owningScene;
    uint64_t serial = 0; // creation order in its scene; keeps look-ups by tag in that order
    Transform trans;
    bool activeOwn = true;
    // activeInHierarchy is asked for every component in every stage of every frame; the answer is
    // kept until any object's activity or parent changes anywhere.
    static inline uint64_t hierarchyVersion = 1;
    mutable uint64_t activeCachedAt = 0; // hierarchy version of the kept answer; 0: none
    mutable bool activeCached = false;
    std::vector<std::shared_ptr<Component>> components;
};
