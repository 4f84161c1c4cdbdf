#pragma once
// The single-instance convention: the first component of a kind registers itself in the
// static `instance`; any later one destroys its own object. The slot is cleared when the
// registered one is destroyed, so every new scene starts empty.
//
//   class GameBoard : public SingleInstance<GameBoard> {
//       void Awake() override { if (!ClaimInstance()) return; ... }
//   };
//
// Base is the component class it extends, Component unless a behaviour shared with other
// kinds sits between: `class Panel : public SingleInstance<Panel, PanelBehaviour>`.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <type_traits>

template <class T, class Base = Component>
class SingleInstance : public Base {
    static_assert(std::is_base_of_v<Component, Base>, "a single instance is a component");

public:
    static inline T* instance = nullptr;

    ~SingleInstance() override { ReleaseInstance(); }
    void OnDestroy() override
    {
        ReleaseInstance();
        Base::OnDestroy();
    }

protected:
    // True when this one is now the instance; false when it was a later one (its object goes).
    bool ClaimInstance()
    {
        T* self = static_cast<T*>(this);
        if (instance && instance != self && !instance->IsDestroyed()) {
            Component::Destroy(this->gameObject());
            return false;
        }
        instance = self;
        claimed = this;
        return true;
    }
    void ReleaseInstance()
    {
        // compared as the base: in the destructor the derived part is already gone
        if (claimed == this) {
            instance = nullptr;
            claimed = nullptr;
        }
    }

private:
    static inline const SingleInstance* claimed = nullptr;
};
