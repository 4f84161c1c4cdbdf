#pragma once
// An announcement a lower layer makes for the layers above it to act on: they subscribe with the
// component that owns the handler, the announcer raises it. A handler runs while its owner lives
// and only for a raiser of the owner's scene, so two devices kept side by side in one process
// (the online tests) never act on each other's announcements. Handlers run in subscription order.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

template <class... Args>
class SceneEvent {
public:
    void Subscribe(Component* owner, std::function<void(Args...)> handler)
    {
        if (!owner || !handler) return;
        DropDestroyed(); // every test builds new scenes; the old ones' handlers go here
        handlers.push_back({Ref<Component>(owner), std::move(handler)});
    }

    void Raise(const Component& raiser, Args... args)
    {
        DropDestroyed();
        const auto snapshot = handlers; // a handler may subscribe or destroy objects
        for (const Handler& h : snapshot)
            if (const Component* c = h.owner.Get(); c && c->scene() == raiser.scene()) h.run(args...);
    }

private:
    struct Handler {
        Ref<Component> owner;
        std::function<void(Args...)> run;
    };

    void DropDestroyed()
    {
        std::erase_if(handlers, [](const Handler& h) { return !h.owner.Get(); });
    }

    std::vector<Handler> handlers;
};
