/*
 * Puts the outcome of a battle on screen and leads the player on from it. Show fills in the texts,
 * remembers the opponent and pops the panel in; while it is up, Update waits for Escape or Return,
 * and TakeWayBack closes it before anything new begins. The remembered opponent matters only when
 * no WayBack function is set, because the same battle is then set up again through BoardManager.
 */
#include "board/BattleResultPanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "flow/BoardManager.h"
#include "rules/EnumNames.h"
#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"

#include <fmt/format.h>

namespace {
// Tint of the ribbon after a loss; a win draws it in plain white, which also undoes the tint of an
// earlier loss.
const Color LossRibbon = Color::RGB(140, 150, 170);
} // namespace

void BattleResultPanel::Awake()
{
    // A panel that does not get the claim stops here, so it neither subscribes to the return to
    // the title nor hides anything.
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::ResultPanel, this, [this] { Hide(); });
    Hide();
}

std::string BattleResultPanel::DisplayName(Characters c)
{
    // Works on a copy of the enum's member name, so Major_Mittens becomes "Major Mittens".
    std::string name(MemberName(c));
    for (char& ch : name)
        if (ch == '_') ch = ' ';
    return name;
}

void BattleResultPanel::Show(bool playerWon, Characters against)
{
    // Kept for TakeWayBack, which needs it to set up the same battle again.
    opponent = against;
    const std::string them = DisplayName(against);
    Log::Info("Battle over: {0} won against {1}", playerWon ? "the player" : MemberName(against),
              playerWon ? MemberName(against) : "the player");
    if (Title) Title->text = playerWon ? "You win!" : "You lose";
    if (Detail) {
        // the tutorial ends with its last lesson, whatever cards are left
        if (!playerWon) Detail->text = fmt::format("You have no cards left.\n{0} wins this one.", them);
        else if (against == Characters::Lieutenant_Luna) Detail->text = fmt::format("{0}'s lessons are done.", them);
        else Detail->text = fmt::format("{0} has no cards left.", them);
    }
    if (Ribbon) Ribbon->color = playerWon ? Color::white : LossRibbon;
    if (ButtonLabel) ButtonLabel->text = WayBackLabel;
    // Without a Panel the result is still logged and the texts set, but IsShown stays false, so
    // Update ignores the keys.
    if (!Panel) return;
    Panel->SetActive(true);
    // a short pop, so the moment is noticed; presentation only, nothing is drawn at random
    Transform* t = Panel->transform();
    // An earlier pop still running would go on writing the scale that is reset next.
    if (popIn) popIn->Kill();
    t->localScale = glm::vec3(0.85f);
    popIn = Tweens::NewSequence();
    popIn->SetLink(Panel);
    popIn->Insert(0.0f, Tweens::Scale(t, glm::vec3(1.0f), 0.25f));
}

void BattleResultPanel::Hide()
{
    if (Panel) Panel->SetActive(false);
}

bool BattleResultPanel::IsShown() const
{
    return Panel && Panel->activeSelf();
}

void BattleResultPanel::Update()
{
    // While the settings have the game paused, the keys are left alone and the panel stays up.
    if (!IsShown() || SettingsManager::Paused()) return;
    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::Return)) return;
    // the press is the panel's: nothing later in the frame acts on it too
    Input::UseKey(KeyCode::Escape);
    Input::UseKey(KeyCode::Return);
    TakeWayBack();
}

void BattleResultPanel::TakeWayBack()
{
    // Hidden before WayBack runs, so a callback that shows the panel again is not undone
    // afterwards.
    Hide();
    if (WayBack) {
        WayBack();
        return;
    }
    BoardManager* phases = BoardManager::instance;
    if (!phases) return;
    Log::Info("Playing {0} again", MemberName(opponent));
    // as the campaign starts a battle: the opponent's introduction, then the deal
    phases->GameType = GameStartEnum::Story;
    if (opponent == Characters::Lieutenant_Luna) phases->SetupTutorial();
    else phases->SetupGame();
}
