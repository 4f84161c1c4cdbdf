#pragma once
// An interface button: a click on its element (UIRect on the same object) runs its OnClick
// listeners, unless it is not interactable. What it looks like is the sprites on its object.
#include "engine/Component.h"

#include <functional>
#include <vector>

// Listeners in the order they were added; each call gets the same arguments.
template <class... Args>
class UIEvent {
public:
    void AddListener(std::function<void(Args...)> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke(Args... args) const
    {
        for (const auto& f : std::vector<std::function<void(Args...)>>(listeners))
            if (f) f(args...);
    }
    [[nodiscard]] size_t Count() const { return listeners.size(); }

private:
    std::vector<std::function<void(Args...)>> listeners;
};

class UIButton : public Component {
public:
    UIEvent<> OnClick;
    bool interactable = true;

    void OnPointerClick() override;
};
