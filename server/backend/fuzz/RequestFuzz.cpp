// libFuzzer target: raw bytes as an HTTP request, parsed and answered the way the server does.
// "@TICKET@" in the input stands for a valid session ticket, so the fuzzer reaches the
// authenticated handlers too. Every answer must be a well-formed JSON reply with a sane status.
#include "server/backend/BackendService.h"
#include "server/backend/HttpServer.h"
#include "server/backend/SqliteStorage.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

struct Fixture {
    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "clawbrook-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        // durability is not what is fuzzed; skipping the disk flush keeps runs fast
        storage = std::make_unique<backend::SqliteStorage>(dir / "backend.sqlite3", false);
        keys = relay_token::LoadOrCreateKeyPair(dir);
        service = std::make_unique<backend::BackendService>(*storage, keys, backend::ServiceSettings{});
        const auto login = service->Handle({.Method = "POST",
                                            .Target = "/v1/login",
                                            .Body = R"({"kind":"custom","deviceId":"fuzz","titleId":"clawbrook","createAccount":true})"});
        ticket = nlohmann::json::parse(login.Body).at("sessionTicket").get<std::string>();
    }
    ~Fixture()
    {
        service.reset();
        storage.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path dir;
    std::unique_ptr<backend::SqliteStorage> storage;
    relay_token::KeyPair keys;
    std::unique_ptr<backend::BackendService> service;
    std::string ticket;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    std::string input(reinterpret_cast<const char*>(data), size);
    for (size_t at = input.find("@TICKET@"); at != std::string::npos; at = input.find("@TICKET@", at + fixture.ticket.size()))
        input.replace(at, 8, fixture.ticket);
    const backend::Response response = backend::HandleRawRequest(*fixture.service, input);
    if (response.Status < 200 || response.Status > 599) std::abort();
    const auto body = nlohmann::json::parse(response.Body, nullptr, false);
    if (!body.is_object()) std::abort();
    if (response.Status >= 400 && (!body.contains("error") || body["error"].value("status", 0) != response.Status)) std::abort();
    // the server never fails on its own account for any input
    if (response.Status >= 500) std::abort();
    return 0;
}
