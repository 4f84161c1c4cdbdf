#pragma once
// Named sorting layers, drawn in the order they are declared; unknown names sort with "Default".
#include <string>
#include <vector>

class SortingLayer {
public:
    static void SetLayers(std::vector<std::string> namesBackToFront);
    [[nodiscard]] static int Index(const std::string& name);
    [[nodiscard]] static const std::vector<std::string>& Layers();
};
