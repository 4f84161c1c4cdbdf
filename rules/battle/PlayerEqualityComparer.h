#pragma once
// Compares players by Id only, so tables keyed by player (the per-player random sources) find the
// same entry for two Player objects of the same side. Serves as both the hash and the equality
// of an unordered container.

#include <cstddef>
#include <functional>
#include <memory>

#include "rules/battle/Player.h"

class PlayerEqualityComparer {
public:
    static const PlayerEqualityComparer Singleton;

    [[nodiscard]] bool Equals(const Player& x, const Player& y) const { return x.Id() == y.Id(); }
    [[nodiscard]] std::size_t GetHashCode(const Player& p) const { return std::hash<int32_t>{}(p.Id()); }

    // container forms; two absent players are equal, an absent one equals nothing else
    bool operator()(const Player& x, const Player& y) const { return Equals(x, y); }
    std::size_t operator()(const Player& p) const { return GetHashCode(p); }
    bool operator()(const std::shared_ptr<Player>& x, const std::shared_ptr<Player>& y) const
    {
        return x == nullptr || y == nullptr ? x == y : Equals(*x, *y);
    }
    std::size_t operator()(const std::shared_ptr<Player>& p) const { return p == nullptr ? 0 : GetHashCode(*p); }
};

inline const PlayerEqualityComparer PlayerEqualityComparer::Singleton{};
