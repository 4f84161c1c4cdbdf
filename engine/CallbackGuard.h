#pragma once
// A failure inside one component's callback is logged and the frame goes on, as players expect
// of a game: one broken behaviour must not stop every other one, nor the game at each launch.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <exception>

template <class F>
void GuardedCall(const Component* c, const char* hook, F&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("Exception in {0}.{1}: {2}", c && c->gameObject() ? c->gameObject()->name : "?", hook, e.what());
    } catch (...) {
        Log::Error("Exception in {0}.{1}: unknown", c && c->gameObject() ? c->gameObject()->name : "?", hook);
    }
}
