#pragma once
// The persistent preference store: strings, integers and floats by key, kept in one file of
// the data directory. Every change is written through at once, atomically; a corrupt file is
// reported and read as empty.
#include <cstdint>
#include <string>

class PlayerPrefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& fallback = "");
    [[nodiscard]] static int32_t GetInt(const std::string& key, int32_t fallback = 0);
    [[nodiscard]] static float GetFloat(const std::string& key, float fallback = 0.0f);
    [[nodiscard]] static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // The file behind the store (default: prefs.json in the data directory). Setting it
    // drops what was loaded; the next access reads the new file.
    static void SetPath(const std::string& path);
    [[nodiscard]] static std::string Path();
    // Forget what is loaded so the next access reads the file again (a restart, for tests).
    static void Reload();
    // Write-through on (default) or off, for tools that make many changes.
    static void SetAutoSave(bool enabled);
};
