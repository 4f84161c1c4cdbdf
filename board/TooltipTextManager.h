#pragma once
// The tooltip texts: one JSON file of entries keyed by TooltipType, read once on first use.
//
// File shape: {"TooltipItems": [{"Enum": "<TooltipType name>", "Text": "<text>"}, ...]}. A text
// is a format string with one argument, a line break: "{0}" breaks the line, "{{" and "}}" are
// literal braces. Items are taken in order; the first fault (broken JSON, an unknown name, a
// missing or non-text member, a repeated name, a malformed text) is logged once and ends the
// reading, and the entries read before it stay in use.
#include "engine/SingleInstance.h"
#include "rules/Language.h"
#include "rules/TooltipType.h"

#include <map>
#include <string>

class TooltipTextManager : public SingleInstance<TooltipTextManager> {
public:
    std::string TooltipFile_English = "Tooltips_English.json"; // under the content root, or an absolute path
    std::map<TooltipType, std::string> TooltipTypeLookup;      // texts with their line breaks in place
    bool xmlLoaded = false;

    void Awake() override;

    // The text for tt, loading the file on first use. ArgumentException when the file has no
    // entry for tt.
    [[nodiscard]] std::string GetText(TooltipType tt);
    // Replaces the lookup with the file of lang; only English has one.
    void LoadFromXML(Language lang);

private:
    void Read(const std::string& path);
};
