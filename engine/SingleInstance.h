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
#include <utility>
#include <vector>

// Every kind's single-instance slots, so that a process running two devices side by side (tests)
// can save one device's instances and restore the other's before running its frame.
class SingleInstanceSlots {
public:
    struct Slot {
        void* (*Get)();
        void (*Set)(void*);
    };
    // The values of every slot known so far.
    using Values = std::vector<std::pair<const Slot*, void*>>;
    static std::vector<Slot>& All()
    {
        static std::vector<Slot> slots;
        return slots;
    }
    [[nodiscard]] static Values Save()
    {
        Values v;
        for (const Slot& s : All()) v.emplace_back(&s, s.Get());
        return v;
    }
    // Slots not in the values (kinds first claimed since) are emptied.
    static void Restore(const Values& values)
    {
        for (const Slot& s : All()) {
            void* value = nullptr;
            for (const auto& [slot, saved] : values)
                if (slot == &s) value = saved;
            s.Set(value);
        }
    }
};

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
        static const bool registered = [] {
            // the registered value pairs the instance with its claim, which must travel together
            SingleInstanceSlots::All().push_back(
                {[]() -> void* { return claimed ? const_cast<SingleInstance*>(claimed) : nullptr; },
                 [](void* v) {
                     claimed = static_cast<const SingleInstance*>(v);
                     instance = v ? static_cast<T*>(const_cast<SingleInstance*>(claimed)) : nullptr;
                 }});
            return true;
        }();
        (void)registered;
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
