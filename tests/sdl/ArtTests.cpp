/*
 * Checks that the sprite and sound names used by the game lead to files. The names are gathered
 * from the card template's own lists and from the components of a scene built for the purpose, so
 * a newly added renderer or audio source is covered without a list to maintain here. Each name is
 * then resolved through SpriteLibrary or SdlAudio, and sprite files are also loaded.
 */
#include "board/CardTemplate.h"
#include "board/SpriteImageAnimation.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SpriteRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SpriteLibrary.h"
#include "scene/GameScene.h"
#include "scene/MatchScene.h"
#include "tests/support/HeadlessWorld.h"

#include <SDL2/SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {
// every sprite name the card template and the Game scene use, frames of animations included
std::set<std::string> GameSpriteNames(Scene& scene)
{
    std::set<std::string> names;
    for (const std::string& n : CardTemplate::SpriteNames()) names.insert(n);
    {
        Scene::BuildScope scope(scene);
        GameScene::Build(scene);
        MatchScene::Build(scene);
        // A card is made from the prefab so that its components are met in the walk below as well.
        scene.Instantiate(CardTemplate::Prefab());
    }
    for (Component* c : scene.AllComponents()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c); s && !s->sprite.empty()) names.insert(s->sprite);
        // An animation holds its frames in its own list, so they are added even if no renderer
        // shows them yet.
        if (auto* a = dynamic_cast<SpriteImageAnimation*>(c)) names.insert(a->sprites.begin(), a->sprites.end());
    }
    return names;
}
} // namespace

TEST(Art, EverySpriteTheGameNamesHasArtThatLoads)
{
    HeadlessWorld w;
    Paths::SetContentDir("");
    // Drops any name map left by an earlier test, so names are looked up afresh.
    SpriteLibrary::ResetNameMap();
    const std::set<std::string> names = GameSpriteNames(w.scene());
    // Guards the loop below, which would pass without a check if no names were gathered.
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        const std::string file = SpriteLibrary::FileFor(name);
        // A name without a file ends the test here, while a file that fails to load is noted and
        // the loop goes on.
        ASSERT_FALSE(file.empty()) << name << " has no file in " << Paths::Content("art");
        SDL_Surface* s = IMG_Load(file.c_str());
        EXPECT_NE(s, nullptr) << file << ": " << IMG_GetError();
        if (s) {
            EXPECT_GE(s->w, 32) << file;
            // IMG_Load hands the surface to the caller, who has to free it.
            SDL_FreeSurface(s);
        }
    }
}

TEST(Art, EverySoundTheGameNamesIsBuilt)
{
    HeadlessWorld w;
    const std::vector<std::string> cardClips = CardTemplate::SoundClips();
    std::set<std::string> clips(cardClips.begin(), cardClips.end());
    GameSpriteNames(w.scene()); // builds the scene, its music and effect players and a card
    for (Component* c : w.scene().AllComponents())
        if (auto* a = dynamic_cast<AudioSource*>(c); a && !a->clip.empty()) clips.insert(a->clip);
    EXPECT_GT(clips.size(), 20u);
    for (const std::string& clip : clips) EXPECT_FALSE(SdlAudio::FileFor(clip).empty()) << clip;
}

TEST(Art, EveryNameInTheArtNameMapResolves)
{
    Paths::SetContentDir("");
    SpriteLibrary::ResetNameMap();
    std::ifstream in(Paths::Content("art/sprites.json"));
    // Stops here if the map cannot be opened, because parsing an unreadable stream would throw.
    ASSERT_TRUE(in);
    const nlohmann::json j = nlohmann::json::parse(in);
    ASSERT_TRUE(j.contains("aliases"));
    // Resolves the alias by name alone; the mapped file appears only in the failure message.
    for (const auto& [name, file] : j["aliases"].items())
        EXPECT_FALSE(SpriteLibrary::FileFor(name).empty()) << name << " -> " << file;
}
