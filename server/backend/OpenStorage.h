#pragma once
// Picks the store from the command line: SQLite in the data folder unless a PostgreSQL URL is given.
#include "server/backend/Storage.h"

#include <filesystem>
#include <memory>
#include <string>

namespace backend {

inline constexpr const char* SqliteFileName = "backend.sqlite3";

// url: empty (SQLite in dataDir), "sqlite:PATH", or "postgresql://..." / "postgres://...";
// throws std::invalid_argument for any other form
[[nodiscard]] std::unique_ptr<Storage> OpenStorage(const std::filesystem::path& dataDir, const std::string& url);
// the kind of store a URL names, for the start line: never the URL itself, which may hold a password
[[nodiscard]] std::string StorageKind(const std::string& url);

} // namespace backend
