/*
 * Draws the campaign's progress on the map and turns the player's pick into a battle. Awake ties
 * each opponent to its icon; Enable(true) then redraws everything through DisplaySettingsProgress,
 * which ends by selecting the frontier. SelectCharacter and the battle button share
 * characterSelected, and a click must store it in SettingsManager before it calls
 * StoryMode_Continue, which reads the opponent from there.
 */
#include "story/PlayerMapUIManager.h"

#include "engine/Transform.h"
#include "figures/CharacterManager.h"
#include "rules/CampaignOrder.h"
#include "shell/ReturnToTitle.h"
#include "shell/SettingsManager.h"
#include "story/StoryModeManager.h"

void PlayerMapUIManager::Awake()
{
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::Map, this, [this] { Enable(false); });
    // Matched to CampaignOrder::Steps by position alone, so a change in the campaign's order or
    // length must be repeated here and in PathFrom.
    const Ref<PlayerMapIconExtension> icons[] = {Luna, Mittens, Princess, Oscar, Cuddles, Snowball, Catrat};
    for (size_t i = 0; i < CampaignOrder::Steps.size(); ++i) characterIconLookUp[CampaignOrder::Steps[i].Opponent] = icons[i];
    Enable(false);
}

PlayerMapIconExtension* PlayerMapUIManager::Icon(Characters c) const
{
    const auto it = characterIconLookUp.find(c);
    return it == characterIconLookUp.end() ? nullptr : it->second.Get();
}

SpriteRenderer* PlayerMapUIManager::PathFrom(Characters c) const
{
    // Entry i joins step i to step i + 1: Princess at index 2 gives Princess_Oscar. The last
    // opponent has index 6, past the six trails, and gives nullptr, as does a character outside
    // the campaign.
    const Ref<SpriteRenderer> paths[] = {Luna_Mittens,  Mittens_Princess, Princess_Oscar,
                                         Oscar_Cuddles, Cuddles_Snowball, Snowball_Catrat};
    const int i = CampaignOrder::IndexOf(c);
    return i >= 0 && i < static_cast<int>(std::size(paths)) ? paths[i].Get() : nullptr;
}

void PlayerMapUIManager::Enable(bool enable)
{
    enabled = enable;
    // Loops over a copy of the child list, so the loop stays valid if switching a child changes
    // that list.
    for (Transform* child : std::vector<Transform*>(transform()->Children())) child->gameObject()->SetActive(enable);
    if (enable) {
        DisplaySettingsProgress();
        // StartBattleButtonClicked switched this object off, so opening the map has to bring it
        // back.
        if (SpriteRenderer* button = StartBattleButton.Get()) button->gameObject()->SetActive(true);
        if (CharacterManager::instance) CharacterManager::instance->ShowLunaMain(false);
    }
    if (GameObject* back = BackButton.Get()) back->SetActive(enable);
}

void PlayerMapUIManager::DisplaySettingsProgress()
{
    SettingsManager* settings = SettingsManager::instance;
    if (!settings) return;
    const Characters frontier = settings->CampaignProgressCharacter();
    const int last = CampaignOrder::IndexOf(frontier);
    if (last < 0) return; // no campaign yet: nothing playable, nothing selected
    // With Princess as the frontier, last is 2: Luna and Mittens become playable and green along
    // with the trails that leave them, while Princess only becomes playable before the loop
    // breaks. Icons beyond the frontier are not touched.
    for (int i = 0; i <= last; ++i) {
        const Characters c = CampaignOrder::Steps[static_cast<size_t>(i)].Opponent;
        PlayerMapIconExtension* icon = Icon(c);
        if (icon) icon->Playable = true;
        if (i == last) break;
        if (icon) {
            icon->UpdateColor(Green);
            icon->StopAnimation();
        }
        if (SpriteRenderer* path = PathFrom(c)) path->color = Green;
    }
    if (PlayerMapIconExtension* icon = Icon(frontier)) {
        // Catrat is the last step, so no later frontier can show that he is beaten; the completed
        // flag tells it instead.
        if (frontier == Characters::Commander_Catrat && settings->CampaignCompleted()) {
            icon->UpdateColor(Green);
            icon->StopAnimation();
        } else {
            icon->UpdateColor(Yellow);
            icon->StartAnimation();
        }
    }
    SelectCharacter(frontier);
}

// Locked opponents can be selected too: their icon grows, but the button shows its disabled sprite
// and "Locked". Scaling all icons back first keeps at most one enlarged.
void PlayerMapUIManager::SelectCharacter(Characters c)
{
    for (const auto& [who, icon] : characterIconLookUp)
        if (icon) icon->UpdateScale(DefaultScale);
    characterSelected = c;
    PlayerMapIconExtension* icon = Icon(c);
    if (icon) icon->UpdateScale(SelectedScale);
    const bool playable = icon && icon->Playable;
    if (SpriteRenderer* button = StartBattleButton.Get()) button->sprite = playable ? MapButton_Enabled : MapButton_Disabled;
    if (GameObject* shine = StartBattleButtonShine.Get()) shine->SetActive(playable);
    if (TextRenderer* label = StartBattleButtonText.Get())
        label->text = !playable ? "Locked" : (c == Characters::Lieutenant_Luna ? "Tutorial" : "Battle");
}

void PlayerMapUIManager::StartBattleButtonClicked()
{
    if (GameObject* back = BackButton.Get()) back->SetActive(false);
    const PlayerMapIconExtension* icon = Icon(characterSelected);
    if (!icon || !icon->Playable) return;
    if (SpriteRenderer* button = StartBattleButton.Get()) button->gameObject()->SetActive(false);
    if (GameObject* shine = StartBattleButtonShine.Get()) shine->SetActive(false);
    if (GameObject* title = StageSelectTitle.Get()) title->SetActive(false);
    if (SettingsManager::instance) SettingsManager::instance->SetCampaignSelectedCharacter(characterSelected);
    if (StoryModeManager::instance) StoryModeManager::instance->StoryMode_Continue();
}
