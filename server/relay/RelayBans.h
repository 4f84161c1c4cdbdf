#pragma once
// The backend's list of banned players as the relay last fetched it; read by every connection's
// authentication, replaced whole by the backend link.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

class RelayBans {
public:
    [[nodiscard]] bool IsBanned(const std::string& user) const
    {
        std::lock_guard guard(lock);
        return list && list->count(user) > 0;
    }
    void Replace(std::shared_ptr<const std::unordered_set<std::string>> banned)
    {
        std::lock_guard guard(lock);
        list = std::move(banned);
    }

private:
    mutable std::mutex lock;
    std::shared_ptr<const std::unordered_set<std::string>> list;
};
