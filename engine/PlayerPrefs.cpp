/*
 * Keeps typed settings in memory and mirrors them to a JSON file. Reads and changes of values call
 * Load first, which reads the file once; changes then go through Changed, which saves unless
 * automatic saving is off. SetPath and Reload only clear the loaded flag, so the next access
 * replaces the values in memory, along with changes that were not saved.
 */
#include "engine/PlayerPrefs.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace {

struct Store {
    std::string path;
    bool loaded = false;
    bool autoSave = true;
    nlohmann::json values = nlohmann::json::object(); // key -> {"s": text} | {"i": int} | {"f": float}
};

Store& S()
{
    static Store s;
    return s;
}

std::string FilePath()
{
    Store& s = S();
    if (s.path.empty()) return (std::filesystem::path(Paths::DataDir()) / "prefs.json").string();
    return s.path;
}

void Load()
{
    Store& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or corrupt file is not tried again on every access.
    s.loaded = true;
    s.values = nlohmann::json::object();
    const std::string path = FilePath();
    auto text = AtomicFile::Read(path);
    if (!text) return;
    try {
        nlohmann::json j = nlohmann::json::parse(*text);
        // Thrown to share the handler below: valid JSON that is not an object, such as [], is
        // reported as corrupt too.
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [key, v] : j.items()) {
            // An entry must hold exactly one member of a known type, or it alone is skipped: {"f":
            // 2} is kept, {"i": 2.5} is not.
            if (v.is_object() && v.size() == 1 &&
                ((v.contains("s") && v["s"].is_string()) || (v.contains("i") && v["i"].is_number_integer()) ||
                 (v.contains("f") && v["f"].is_number())))
                s.values[key] = v;
        }
    } catch (const std::exception& e) {
        Log::Error("The preferences file {} is corrupt and was read as empty: {}", path, e.what());
        s.values = nlohmann::json::object();
    }
}

void Changed()
{
    if (S().autoSave) PlayerPrefs::Save();
}

} // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    Load();
    // The braces build the object {"s": value}. It replaces the whole entry, so a key has one type
    // at a time, and GetInt on this key now gives its fallback.
    S().values[key] = {{"s", value}};
    Changed();
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value)
{
    Load();
    S().values[key] = {{"i", value}};
    Changed();
}

void PlayerPrefs::SetFloat(const std::string& key, float value)
{
    Load();
    S().values[key] = {{"f", value}};
    Changed();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback)
{
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end() || !it->contains("s")) return fallback;
    return (*it)["s"].get<std::string>();
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t fallback)
{
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end() || !it->contains("i")) return fallback;
    return (*it)["i"].get<int32_t>();
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback)
{
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end() || !it->contains("f")) return fallback;
    return (*it)["f"].get<float>();
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    Load();
    return S().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
    Load();
    S().values.erase(key);
    Changed();
}

void PlayerPrefs::DeleteAll()
{
    Load();
    S().values = nlohmann::json::object();
    Changed();
}

void PlayerPrefs::Save()
{
    // Without this, a Save before the first access would write an empty object over the stored
    // preferences.
    Load();
    AtomicFile::Write(FilePath(), S().values.dump(2));
}

void PlayerPrefs::SetPath(const std::string& path)
{
    S().path = path;
    S().loaded = false;
}

std::string PlayerPrefs::Path()
{
    return FilePath();
}

void PlayerPrefs::Reload()
{
    S().loaded = false;
}

void PlayerPrefs::SetAutoSave(bool enabled)
{
    // Turning this back on writes nothing by itself; the next change or Save does.
    S().autoSave = enabled;
}
