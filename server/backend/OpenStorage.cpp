/*
 * Chooses the Storage to build by the prefix of the database URL; the kind name relies on the same
 * PostgreSQL test.
 */
#include "server/backend/OpenStorage.h"

#include "server/backend/PostgresStorage.h"
#include "server/backend/SqliteStorage.h"

#include <stdexcept>

namespace backend {
namespace {

bool StartsWith(const std::string& text, std::string_view prefix)
{
    // compare clamps the length, so a text shorter than the prefix just fails to match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsPostgres(const std::string& url)
{
    return StartsWith(url, "postgresql://") || StartsWith(url, "postgres://");
}

} // namespace

std::unique_ptr<Storage> OpenStorage(const std::filesystem::path& dataDir, const std::string& url)
{
    if (url.empty()) return std::make_unique<SqliteStorage>(dataDir / SqliteFileName);
    // Drops the seven characters of the prefix: sqlite:data/a.db opens data/a.db.
    if (StartsWith(url, "sqlite:")) return std::make_unique<SqliteStorage>(url.substr(7));
    if (IsPostgres(url)) return std::make_unique<PostgresStorage>(url);
    throw std::invalid_argument("--database must be a postgresql:// URL or sqlite:PATH");
}

std::string StorageKind(const std::string& url)
{
    if (IsPostgres(url)) return "postgresql";
    return "sqlite";
}

} // namespace backend
