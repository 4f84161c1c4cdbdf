/*
 * Keeps one process-wide list of layer names, back to front, and turns a name into its position
 * there.
 */
#include "engine/SortingLayer.h"

#include <algorithm>

namespace {
std::vector<std::string>& Names()
{
    static std::vector<std::string> names{"Default"};
    return names;
}
} // namespace

void SortingLayer::SetLayers(std::vector<std::string> namesBackToFront)
{
    // Index falls back to "Default", so the list must hold it. {"A", "B"} becomes Default 0, A 1,
    // B 2.
    if (std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default") == namesBackToFront.end())
        namesBackToFront.insert(namesBackToFront.begin(), "Default");
    Names() = std::move(namesBackToFront);
}

int SortingLayer::Index(const std::string& name)
{
    const auto& n = Names();
    auto it = std::find(n.begin(), n.end(), name);
    if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
    return static_cast<int>(it - n.begin());
}

const std::vector<std::string>& SortingLayer::Layers()
{
    return Names();
}
