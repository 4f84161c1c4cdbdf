#pragma once
// Turns the text form of an enumeration back into its value. One rule for every enumeration:
// white space around the text is ignored; the rest must be a member name exactly (case and
// underscores included) or a decimal number with an optional sign, taken as the value itself.
// Anything else raises ArgumentException naming the text. Nothing is cached.

#include <optional>
#include <string>
#include <string_view>

#include "rules/ArgumentExceptions.h"
#include "rules/Characters.h"
#include "rules/DeckType.h"
#include "rules/DifficultyEnum.h"
#include "rules/EnumNames.h"
#include "rules/Language.h"
#include "rules/MenusEnum.h"
#include "rules/Stage.h"
#include "rules/Tag.h"
#include "rules/TooltipType.h"
#include "rules/UIScale.h"

class EnumParser {
public:
    [[nodiscard]] static Tag StringToTag(std::string_view s) { return Parse<Tag>(s); }
    [[nodiscard]] static Characters StringToCharacter(std::string_view s) { return Parse<Characters>(s); }
    [[nodiscard]] static Stage StringToStage(std::string_view s) { return Parse<Stage>(s); }
    [[nodiscard]] static MenusEnum StringToMenusEnum(std::string_view s) { return Parse<MenusEnum>(s); }
    [[nodiscard]] static DifficultyEnum StringToDifficultyEnum(std::string_view s) { return Parse<DifficultyEnum>(s); }
    [[nodiscard]] static Language StringToLanguage(std::string_view s) { return Parse<Language>(s); }
    [[nodiscard]] static UIScale StringToUIScale(std::string_view s) { return Parse<UIScale>(s); }
    [[nodiscard]] static DeckType StringToDeckType(std::string_view s) { return Parse<DeckType>(s); }
    [[nodiscard]] static TooltipType StringToTooltipType(std::string_view s) { return Parse<TooltipType>(s); }

    template <NamedEnum E>
    [[nodiscard]] static E Parse(std::string_view s)
    {
        const auto& names = EnumNames<E>::Names;
        if (const std::optional<int32_t> value = ParseValue(s, names.data(), names.size())) {
            return static_cast<E>(*value);
        }
        throw ArgumentException(Describe(s, EnumNames<E>::TypeName), "s");
    }

private:
    [[nodiscard]] static std::optional<int32_t> ParseValue(std::string_view s, const std::string_view* names, std::size_t count);
    [[nodiscard]] static std::string Describe(std::string_view s, std::string_view typeName);
};
