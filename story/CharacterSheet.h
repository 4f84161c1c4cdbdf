#pragma once
// The next opponent's file before a campaign battle: a photograph and the ability card the
// opponent brings, slid in over the map. The texts of each opponent come from a per-language
// XML file; a fault in it leaves the list empty (logged) and the sheet still shows its pictures.
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "rules/Characters.h"
#include "rules/Language.h"
#include "shell/MenuSlide.h"

#include <map>
#include <string>

class SpriteRenderer;

struct CharacterItem {
    Characters Enum = Characters::None;
    std::string Name;
    std::string Ability;
    std::string AbilityDescription;
    std::string Card;
    std::string CardDescription;
};

class CharacterSheet : public SingleInstance<CharacterSheet> {
public:
    std::string CharacterFile_English = "CharacterSheet_English.xml"; // under the content root
    std::string CharacterFile_Spanish = "CharacterSheet_Spanish.xml";
    std::map<Characters, CharacterItem> CharacterList;

    Ref<GameObject> Polaroid;
    Ref<GameObject> Card;
    // the sheet's sliding panel, the one the menu manager shows for MenusEnum::CharacterSheet
    Ref<MenuSlide> Panel;
    Ref<SpriteRenderer> PolaroidSprite; // taken from Polaroid and Card at creation
    Ref<SpriteRenderer> CardSprite;

    // the twelve pictures (art names)
    std::string MittensPolaroid = "story/polaroid_mittens";
    std::string MittensLitterboxCard = "story/card_mittens";
    std::string PrincessPolaroid = "story/polaroid_princess";
    std::string PrincessCatnipCard = "story/card_princess";
    std::string OscarPolaroid = "story/polaroid_oscar";
    std::string OscarWaterGunCard = "story/card_oscar";
    std::string SnowballPolaroid = "story/polaroid_snowball";
    std::string SnowballScratcherCard = "story/card_snowball";
    std::string CuddlesPolaroid = "story/polaroid_cuddles";
    std::string CuddlesCopyCatCard = "story/card_cuddles";
    std::string CatratPolaroid = "story/polaroid_catrat";
    std::string CatratCheeseCard = "story/card_catrat";

    void Awake() override;
    void Start() override;

    void DisplayCharacter(Characters c);
    void HideCharacterSheet();

    // Empties the list and reads the language's file; false (logged) when the file is missing or
    // broken, which leaves the list empty.
    bool LoadFromXML(Language lang);
    // The reader itself, for a document's text: one entry per "CharacterItem" element anywhere.
    // Throws std::runtime_error naming the fault: malformed XML, a missing text, an unknown or a
    // repeated character.
    [[nodiscard]] static std::map<Characters, CharacterItem> Parse(const std::string& xml);

    [[nodiscard]] Characters ActiveCharacter() const { return activeCharacter; }

private:
    void ShowPictures(Characters c);
    Characters activeCharacter = Characters::Major_Mittens;
};
