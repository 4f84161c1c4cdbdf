#pragma once
// The single-instance convention: the first component of a kind registers itself in the
// static `instance`; any later one destroys its own object. The slot is cleared when the
// registered one is destroyed, so every new scene starts empty.
//
//   class GameBoard : public SingleInstance<GameBoard> {
//       void Awake() override { if (!ClaimInstance()) return; ... }
//   };
#include "engine/Component.h"
#include "engine/GameObject.h"

template <class T>
class SingleInstance : public Component {
public:
    static inline T* instance = nullptr;

    ~SingleInstance() override { ReleaseInstance(); }
    void OnDestroy() override { ReleaseInstance(); }

protected:
    // True when this one is now the instance; false when it was a later one (its object goes).
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        if (instance && instance != self && !instance->IsDestroyed()) {
            Component::Destroy(gameObject());
            return false;
        }
        instance = self;
        claimed = this;
        return true;
    }
    void ReleaseInstance() {
        // compared as the base: in the destructor the derived part is already gone
        if (claimed == this) {
            instance = nullptr;
            claimed = nullptr;
        }
    }

private:
    static inline const SingleInstance* claimed = nullptr;
};
