#pragma once
// Weak handles to scene objects and components. The scene owns every object; a Ref reads as
// missing once its target has been destroyed (at the end of the frame it was destroyed in).
#include <memory>

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    [[nodiscard]] bool IsDestroyed() const { return destroyed; }
    // Set when Destroy was asked for; the object lives until the end of the frame.
    [[nodiscard]] bool IsDestroyPending() const { return destroyPending; }

protected:
    friend class Scene;
    friend class GameObject;
    bool destroyed = false;
    bool destroyPending = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }

    void Reset(T* target = nullptr)
    {
        if (!target) {
            ptr.reset();
            raw = nullptr;
            return;
        }
        ptr = std::shared_ptr<const Object>(target->shared_from_this(), target);
        raw = target;
    }

    // The target, or null once it is destroyed.
    [[nodiscard]] T* Get() const
    {
        if (!raw || ptr.expired() || raw->IsDestroyed()) return nullptr;
        return raw;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Same target, even if both are gone.
    [[nodiscard]] bool Is(const T* other) const { return raw == other; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    std::weak_ptr<const Object> ptr;
    T* raw = nullptr;
};
