/*
 * Reads the opponents' texts from XML and drives the sliding panel with their pictures. Awake
 * hooks the title reset, takes the two renderers and loads the English file through LoadFromXML,
 * which hands the text to Parse and turns its exceptions into a logged false. DisplayCharacter
 * changes the pictures only when the character differs from activeCharacter, then slides the panel
 * in; HideCharacterSheet slides it out. The pictures do not depend on the texts, so a missing
 * entry only logs a warning.
 */
#include "story/CharacterSheet.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/SpriteRenderer.h"
#include "figures/CharacterManager.h"
#include "rules/EnumNames.h"
#include "shell/ReturnToTitle.h"
#include "shell/SoundFXManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace {

std::string Text(const pugi::xml_node& item, const char* child, size_t index)
{
    // Only a missing element is a fault; one that is present but empty gives an empty string.
    const pugi::xml_node node = item.child(child);
    if (!node) throw std::runtime_error(fmt::format("CharacterItem {0} has no \"{1}\"", index, child));
    return node.child_value();
}

} // namespace

void CharacterSheet::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::CharacterSheet, this, [this] { HideCharacterSheet(); });
    if (GameObject* p = Polaroid.Get()) PolaroidSprite = p->GetComponent<SpriteRenderer>();
    if (GameObject* c = Card.Get()) CardSprite = c->GetComponent<SpriteRenderer>();
    // No pictures are set here, so the scene's own sprites must already be those of Mittens: a
    // first DisplayCharacter(Major_Mittens) leaves them untouched.
    activeCharacter = Characters::Major_Mittens;
    LoadFromXML(Language::English);
}

void CharacterSheet::Start()
{
    // the panel waits off screen until the map asks for it
    gameObject()->SetActive(false);
}

std::map<Characters, CharacterItem> CharacterSheet::Parse(const std::string& xml)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
    if (!parsed)
        throw std::runtime_error(fmt::format("not a well-formed XML document ({0} at offset {1})", parsed.description(),
                                             static_cast<long long>(parsed.offset)));
    std::map<Characters, CharacterItem> list;
    // Counts from 0 in the messages: a fault in the third element is reported as CharacterItem 2.
    size_t index = 0;
    for (const pugi::xpath_node& found : doc.select_nodes("//CharacterItem")) {
        const pugi::xml_node item = found.node();
        CharacterItem entry;
        const std::string name = Text(item, "Enum", index);
        // the member's exact name: a number or a near spelling names no one
        const auto& names = EnumNames<Characters>::Names;
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end())
            throw std::runtime_error(fmt::format("CharacterItem {0}: \"{1}\" is not a character", index, name));
        // The position in Names is taken as the enum's value, so Names must follow the members'
        // values from 0 without gaps: the name at position 3 becomes value 3.
        entry.Enum = static_cast<Characters>(it - names.begin());
        entry.Name = Text(item, "Name", index);
        entry.Ability = Text(item, "Ability", index);
        entry.AbilityDescription = Text(item, "AbilityDescription", index);
        entry.Card = Text(item, "Card", index);
        entry.CardDescription = Text(item, "CardDescription", index);
        // emplace returns false for a second entry of the same character, which fails the whole
        // document.
        if (!list.emplace(entry.Enum, entry).second)
            throw std::runtime_error(fmt::format("CharacterItem {0} repeats {1}", index, name));
        ++index;
    }
    return list;
}

bool CharacterSheet::LoadFromXML(Language lang)
{
    // Cleared before reading, so a failed load cannot leave the former language's texts behind.
    CharacterList.clear();
    // Any language other than Spanish reads the English file.
    const std::string& name = lang == Language::Spanish ? CharacterFile_Spanish : CharacterFile_English;
    Log::Info("Loading XML '{0}'...", name);
    try {
        std::ifstream file(Paths::Content(name), std::ios::binary);
        if (!file) throw std::runtime_error("cannot open it");
        std::stringstream content;
        content << file.rdbuf();
        // Assigned only once Parse has returned the complete map; a throw midway discards the
        // entries read so far.
        CharacterList = Parse(content.str());
    } catch (const std::exception& e) {
        Log::Error("Character sheet file '{0}': {1}", name, e.what());
        return false;
    }
    Log::Info("XML '{0}' Loaded.", name);
    return true;
}

void CharacterSheet::ShowPictures(Characters c)
{
    const std::string* photo = nullptr;
    const std::string* card = nullptr;
    switch (c) {
    case Characters::Major_Mittens:
        photo = &MittensPolaroid, card = &MittensLitterboxCard;
        break;
    case Characters::Private_Princess:
        photo = &PrincessPolaroid, card = &PrincessCatnipCard;
        break;
    case Characters::Special_Ops_Oscar:
        photo = &OscarPolaroid, card = &OscarWaterGunCard;
        break;
    case Characters::Sergeant_Snowball:
        photo = &SnowballPolaroid, card = &SnowballScratcherCard;
        break;
    case Characters::Captain_Cuddles:
        photo = &CuddlesPolaroid, card = &CuddlesCopyCatCard;
        break;
    case Characters::Commander_Catrat:
        photo = &CatratPolaroid, card = &CatratCheeseCard;
        break;
    default:
        return; // no file on Luna or Alfie: the pictures stay as they are
    }
    if (SpriteRenderer* r = PolaroidSprite.Get()) r->sprite = *photo;
    if (SpriteRenderer* r = CardSprite.Get()) r->sprite = *card;
}

void CharacterSheet::DisplayCharacter(Characters c)
{
    // a sheet file that failed to load must not keep the campaign from its battle
    if (!CharacterList.count(c)) Log::Warning("Character sheet: no entry for {0}", ToString(c));
    if (c != activeCharacter) {
        ShowPictures(c);
        // Set even for a character without pictures, such as Luna: the earlier opponent's images
        // stay, and asking for that opponent again sets them anew.
        activeCharacter = c;
    }
    if (SoundFXManager::instance) SoundFXManager::instance->Play_Swish2(0.0f);
    if (MenuSlide* panel = Panel.Get()) panel->AnimateSlideIn();
}

// Also runs as the title-reset handler, so it may be called when the sheet is not open.
void CharacterSheet::HideCharacterSheet()
{
    if (CharacterManager::instance) CharacterManager::instance->ShowLunaMain(true);
    if (SoundFXManager::instance) SoundFXManager::instance->Play_Swish2(0.0f);
    if (MenuSlide* panel = Panel.Get()) panel->AnimateSlideOut();
}
