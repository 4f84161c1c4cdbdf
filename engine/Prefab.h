#pragma once
// A template for an object tree: a named builder that adds children and components to a fresh
// root each time it is instantiated. Awake and OnEnable run once the whole tree is built.
#include <functional>
#include <string>

class GameObject;

struct Prefab {
    std::string Name;
    std::function<void(GameObject& root)> Build;
};
