/*
 * Keeps one backdrop object active at a time. Awake claims the single instance, subscribes to the
 * return to title, builds the backdrops if needed and leaves the title's showing. After that, both
 * ChangeBackground overloads choose an object and hand it to Show, which relies on current to know
 * what to switch off.
 */
#include "figures/BackgroundManager.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "shell/ReturnToTitle.h"

namespace {
// drawn on the table, behind every board piece; large enough to fill the view wherever the
// camera moves and however wide the screen
constexpr float BackdropZ = 1.0f;
constexpr float BackdropWidth = 20.0f;
// With the width of 20 this gives a 16:9 sprite: 20 / 11.25 = 1.78.
constexpr float BackdropHeight = 11.25f;
constexpr int BackdropOrder = 1;
} // namespace

void BackgroundManager::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::Backdrop, this, [this] { ChangeBackground(Characters::None); });
    // Only Title is tested: when it is already assigned, nothing is built, and other empty
    // references are skipped by the null checks.
    if (!Title) BuildBackdrops();
    // Show later switches off only current, so a backdrop left active here would stay visible
    // behind the chosen one.
    for (GameObject* o : {Title.Get(), Luna.Get(), Mittens.Get(), Catrat.Get(), Cuddles.Get(), Princess.Get(), Snowball.Get(),
                          Oscar.Get(), MultiplayerMenu.Get()})
        if (o) o->SetActive(false);
    current = Title;
    if (current) current->SetActive(true);
}

void BackgroundManager::BuildBackdrops()
{
    Scene* s = scene();
    auto make = [&](const char* name, const char* art) {
        GameObject* o = s->CreateObject(name, transform());
        o->transform()->localPosition = {0.0f, 0.0f, BackdropZ};
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->sprite = std::string("backdrop/") + art;
        sprite->size = {BackdropWidth, BackdropHeight};
        sprite->sortingLayerName = "Background";
        sprite->sortingOrder = BackdropOrder;
        return Ref<GameObject>(o);
    };
    Title = make("Title", "title");
    Luna = make("Luna", "luna");
    Mittens = make("Mittens", "mittens");
    Catrat = make("Catrat", "catrat");
    Cuddles = make("Cuddles", "cuddles");
    Princess = make("Princess", "princess");
    Snowball = make("Snowball", "snowball");
    Oscar = make("Oscar", "oscar");
    MultiplayerMenu = make("MultiplayerMenu", "multiplayer");
}

void BackgroundManager::Show(GameObject* next)
{
    // Switching off comes first, so showing the current backdrop again still ends with it active.
    // A null next leaves none showing.
    if (GameObject* was = current.Get()) was->SetActive(false);
    current = next;
    if (next) next->SetActive(true);
}

void BackgroundManager::ChangeBackground(Characters c)
{
    // Characters without a case below, None included, get the title's backdrop; the return to
    // title relies on this.
    GameObject* next = Title.Get();
    switch (c) {
    case Characters::Lieutenant_Luna:
        next = Luna.Get();
        break;
    case Characters::Major_Mittens:
        next = Mittens.Get();
        break;
    case Characters::Private_Princess:
        next = Princess.Get();
        break;
    case Characters::Special_Ops_Oscar:
        next = Oscar.Get();
        break;
    case Characters::Sergeant_Snowball:
        next = Snowball.Get();
        break;
    case Characters::Captain_Cuddles:
        next = Cuddles.Get();
        break;
    case Characters::Commander_Catrat:
        next = Catrat.Get();
        break;
    default:
        break;
    }
    Show(next);
}

void BackgroundManager::ChangeBackground(MenusEnum m)
{
    // any other menu brings the same backdrop back
    Show(m == MenusEnum::Multiplayer ? MultiplayerMenu.Get() : current.Get());
}
