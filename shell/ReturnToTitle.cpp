#include "shell/ReturnToTitle.h"

#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace {
struct Handler {
    TitleStep step;
    Ref<Component> owner;
    std::function<void()> run;
};

std::vector<Handler>& Handlers()
{
    static std::vector<Handler> handlers;
    return handlers;
}

void DropDestroyed()
{
    auto& all = Handlers();
    std::erase_if(all, [](const Handler& h) { return !h.owner.Get(); });
}
} // namespace

void ReturnToTitle::Subscribe(TitleStep step, Component* owner, std::function<void()> handler)
{
    if (!owner || !handler) return;
    DropDestroyed(); // every test builds new scenes; the old ones' handlers go here
    Handlers().push_back({step, Ref<Component>(owner), std::move(handler)});
}

void ReturnToTitle::Raise(const Component& raiser)
{
    DropDestroyed();
    // a handler may wake or destroy objects: the list is copied first
    std::vector<Handler> mine;
    for (const Handler& h : Handlers())
        if (const Component* c = h.owner.Get(); c && c->scene() == raiser.scene()) mine.push_back(h);
    std::stable_sort(mine.begin(), mine.end(), [](const Handler& a, const Handler& b) { return a.step < b.step; });
    for (const Handler& h : mine)
        if (h.owner.Get()) h.run();
}
