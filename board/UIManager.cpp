/*
 * Finds board objects in the active scene by tag and drives what the board shows through the
 * components on them. Fixed objects go through Ref caches that refill when the held object is
 * gone, while cards are searched anew on each request, since they come and go during play. Battle
 * queries build on one another, from tag to object to CardExtensions to Card, and pass null along
 * when a step finds nothing. The visual methods take their objects from these lookups and hand the
 * work to card views, tweens or AnimationHelper. Hand handling relies on slots and cards sorting
 * by name in the same order.
 */
#include "board/UIManager.h"

#include "board/BoardTable.h"
#include "board/CardCountExt.h"
#include "board/CardExtensions.h"
#include "board/CardExtensionsBaseSortOrder.h"
#include "board/CoinFlipAnimation.h"
#include "board/GlobalColorPalette.h"
#include "board/MultiplayerExt.h"
#include "board/PlayDropZoneSlot.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "flow/AnimationHelper.h"
#include "rules/BoardSlots.h"
#include "rules/Card.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

bool IsPlayerBattleTag(Tag t)
{
    return t == Tag::PlayerCard1 || t == Tag::PlayerCard2 || t == Tag::PlayerCard3;
}
bool IsEnemyBattleTag(Tag t)
{
    return t == Tag::EnemyCard1 || t == Tag::EnemyCard2 || t == Tag::EnemyCard3;
}
bool IsBattleTag(Tag t)
{
    return IsPlayerBattleTag(t) || IsEnemyBattleTag(t);
}

// A tag's text for the scene's look-ups, made once: the registry is asked many times a frame.
const std::string& TagText(Tag tag)
{
    // Entry i answers for the tag whose numeric value is i, so the table fits as long as the Tag
    // values count up from 0 without gaps in the order of EnumNames.
    static const auto texts = [] {
        std::array<std::string, EnumNames<Tag>::Names.size()> all;
        for (size_t i = 0; i < all.size(); ++i) all[i] = std::string(EnumNames<Tag>::Names[i]);
        return all;
    }();
    const auto index = static_cast<size_t>(tag);
    if (index < texts.size()) return texts[index];
    // A value beyond the table shares this one string, so the returned reference keeps its text
    // only until the next such call.
    static std::string other;
    other = ToString(tag);
    return other;
}

// Drops references whose object no longer exists, so the result can be shorter than the list
// passed in.
std::vector<GameObject*> Live(const std::vector<Ref<GameObject>>& refs)
{
    std::vector<GameObject*> out;
    out.reserve(refs.size());
    for (const Ref<GameObject>& r : refs)
        if (GameObject* o = r.Get()) out.push_back(o);
    return out;
}

} // namespace

// ---- lifecycle

void UIManager::Awake()
{
    // A second instance stops here, before it can install the table or hide anything.
    if (!ClaimInstance()) return;
    BoardTable::Install(); // the battle core reaches this board's card objects
    ShowByTag(ToString(Tag::LayoutDemo), false);
}

// ---- helpers

std::vector<GameObject*> UIManager::FindAllWithTag(const std::string& tag)
{
    std::vector<GameObject*> out;
    Scene* scene = Scene::Active();
    if (!scene) return out;
    scene->ForEachWithTag(tag, [&](GameObject* o) {
        // An object marked for destruction can still be registered under its tag, so it is
        // filtered out here.
        if (!o->IsDestroyPending()) out.push_back(o);
    });
    return out;
}

GameObject* UIManager::FindOneWithTag(const std::string& tag)
{
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    GameObject* found = nullptr;
    // The visit has no early exit: it runs over all objects with the tag, and the check on found
    // keeps the first usable one.
    scene->ForEachWithTag(tag, [&](GameObject* o) {
        if (!found && !o->IsDestroyPending()) found = o;
    });
    return found;
}

// Compares character by character, not by number: a name ending in 10 sorts before the same name
// ending in 2.
int UIManager::CompareObNames(const GameObject* x, const GameObject* y)
{
    const int c = x->name.compare(y->name);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The reference alone is not enough, because an object awaiting destruction still resolves through
// it; both cases lead to a new search. A failed search stores null, so the next call tries again
// and an object created later is still found. A cache must be used with one tag only, since a hit
// is returned without checking the tag.
GameObject* UIManager::Cached(Ref<GameObject>& cache, Tag tag)
{
    GameObject* o = cache.Get();
    if (!o || o->IsDestroyPending()) {
        o = FindOneWithTag(TagText(tag));
        cache.Reset(o);
    }
    return o;
}

Transform* UIManager::CachedTransform(Ref<GameObject>& cache, Tag tag)
{
    GameObject* o = Cached(cache, tag);
    return o ? o->transform() : nullptr;
}

// Looks for the component on the first object with the tag only. If that object lacks a T, null is
// stored and the search repeats on the next call.
template <class T>
T* UIManager::CachedComponent(Ref<T>& cache, Tag tag)
{
    T* c = cache.Get();
    if (!c || c->gameObject()->IsDestroyPending()) {
        GameObject* o = FindOneWithTag(TagText(tag));
        c = o ? o->GetComponent<T>() : nullptr;
        cache.Reset(c);
    }
    return c;
}

// An empty result counts as not yet found, so asking before the slots exist does no lasting harm:
// the next call searches again. Once filled, the sorted order is kept, and index i stands for slot
// number i + 1 in CloseHandGap.
std::vector<GameObject*> UIManager::CachedSlots(std::optional<std::vector<Ref<GameObject>>>& cache, Tag tag)
{
    if (!cache || cache->empty()) {
        std::vector<Ref<GameObject>> found;
        for (GameObject* o : SortedWithTag(tag)) found.emplace_back(o);
        cache = std::move(found);
    }
    return Live(*cache);
}

std::vector<GameObject*> UIManager::SortedWithTag(Tag tag) const
{
    std::vector<GameObject*> out = FindAllWithTag(TagText(tag));
    // The stable sort leaves objects with equal names in the order the scene listed them.
    std::stable_sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) { return CompareObNames(a, b) < 0; });
    return out;
}

// ---- fixed objects

Transform* UIManager::Canvas()
{
    return CachedTransform(canvas, Tag::Canvas);
}
CardCountExt* UIManager::PlayerCardCount()
{
    return CachedComponent(playerCardCount, Tag::PlayerCardCount);
}
CardCountExt* UIManager::EnemyCardCount()
{
    return CachedComponent(enemyCardCount, Tag::EnemyCardCount);
}
MultiplayerExt* UIManager::PlayerMultiplayer()
{
    return CachedComponent(playerMultiplayer, Tag::PlayerMultiplayerUI);
}
MultiplayerExt* UIManager::EnemyMultiplayer()
{
    return CachedComponent(enemyMultiplayer, Tag::EnemyMultiplayerUI);
}
Transform* UIManager::CardInstanceParent()
{
    return CachedTransform(cardInstanceParent, Tag::CardInstanceParent);
}
Transform* UIManager::PlayerHandInstancesParent()
{
    return CachedTransform(playerHandInstancesParent, Tag::PlayerHandInstances);
}
Transform* UIManager::EnemyHandInstancesParent()
{
    return CachedTransform(enemyHandInstancesParent, Tag::EnemyHandInstances);
}
Transform* UIManager::PlayerDeck()
{
    return CachedTransform(playerDeck, Tag::PlayerDeck);
}
Transform* UIManager::EnemyDeck()
{
    return CachedTransform(enemyDeck, Tag::EnemyDeck);
}
std::vector<GameObject*> UIManager::PlayerHandSlots()
{
    return CachedSlots(playerHandSlots, Tag::PlayerHand);
}
std::vector<GameObject*> UIManager::EnemyHandSlots()
{
    return CachedSlots(enemyHandSlots, Tag::EnemyHand);
}
Transform* UIManager::PlayerCardSlot1()
{
    return CachedTransform(playerCardSlot1, Tag::PlayerCardSlot1);
}
Transform* UIManager::PlayerCardSlot2()
{
    return CachedTransform(playerCardSlot2, Tag::PlayerCardSlot2);
}
Transform* UIManager::PlayerCardSlot3()
{
    return CachedTransform(playerCardSlot3, Tag::PlayerCardSlot3);
}
Transform* UIManager::EnemyCardSlot1()
{
    return CachedTransform(enemyCardSlot1, Tag::EnemyCardSlot1);
}
Transform* UIManager::EnemyCardSlot2()
{
    return CachedTransform(enemyCardSlot2, Tag::EnemyCardSlot2);
}
Transform* UIManager::EnemyCardSlot3()
{
    return CachedTransform(enemyCardSlot3, Tag::EnemyCardSlot3);
}
GameObject* UIManager::PlayerDropZone1()
{
    return Cached(playerDropZone1, Tag::PlayerDropZone1);
}
GameObject* UIManager::PlayerDropZone2()
{
    return Cached(playerDropZone2, Tag::PlayerDropZone2);
}
GameObject* UIManager::PlayerDropZone3()
{
    return Cached(playerDropZone3, Tag::PlayerDropZone3);
}
CoinFlipAnimation* UIManager::Coin()
{
    return CachedComponent(coin, Tag::Coin);
}

// ---- card objects

std::vector<GameObject*> UIManager::PlayerHandInstances() const
{
    return SortedWithTag(Tag::PlayerHandInstance);
}
std::vector<GameObject*> UIManager::EnemyHandInstances() const
{
    return SortedWithTag(Tag::EnemyHandInstance);
}

std::vector<GameObject*> UIManager::GetHandInstances(const Player& p) const
{
    return p.IsEnemy() ? EnemyHandInstances() : PlayerHandInstances();
}

size_t UIManager::HandInstanceCount(const Player& p) const
{
    return HandInstanceCount(p.IsEnemy());
}

// Applies the same filter as FindAllWithTag, which keeps the count equal to the size of the
// matching hand list.
size_t UIManager::HandInstanceCount(bool enemy) const
{
    size_t count = 0;
    if (Scene* scene = Scene::Active())
        scene->ForEachWithTag(TagText(enemy ? Tag::EnemyHandInstance : Tag::PlayerHandInstance), [&](GameObject* o) {
            if (!o->IsDestroyPending()) ++count;
        });
    return count;
}

// ---- battle-slot queries

GameObject* UIManager::GetBattleCardInstance(Tag tag) const
{
    // The tag is checked first so that a tag of some other kind, such as a deck's, never returns
    // an object as if it were a battle card.
    return IsBattleTag(tag) ? FindOneWithTag(TagText(tag)) : nullptr;
}

// Decides by the side the tag names and does not look into the slot, so an empty slot still gives
// its owner. Without a GameBoard the answer is null.
std::shared_ptr<Player> UIManager::GetBattleCardInstancePlayer(Tag tag) const
{
    if (!GameBoard::instance) return nullptr;
    if (IsEnemyBattleTag(tag)) return GameBoard::instance->Enemy;
    if (IsPlayerBattleTag(tag)) return GameBoard::instance->Player;
    return nullptr;
}

CardExtensions* UIManager::GetBattleCardInstanceCardExtensions(Tag tag) const
{
    GameObject* o = GetBattleCardInstance(tag);
    return o ? o->GetComponent<CardExtensions>() : nullptr;
}

std::shared_ptr<Card> UIManager::GetBattleCardInstanceCard(Tag tag) const
{
    CardExtensions* view = GetBattleCardInstanceCardExtensions(tag);
    return view ? view->Card() : nullptr;
}

// Translates the tag carried by a battle card into the transform of the place it stands on, so it
// works for an empty slot too.
Transform* UIManager::GetCardSlotLocation(Tag tag)
{
    switch (tag) {
    case Tag::PlayerCard1:
        return PlayerCardSlot1();
    case Tag::PlayerCard2:
        return PlayerCardSlot2();
    case Tag::PlayerCard3:
        return PlayerCardSlot3();
    case Tag::EnemyCard1:
        return EnemyCardSlot1();
    case Tag::EnemyCard2:
        return EnemyCardSlot2();
    case Tag::EnemyCard3:
        return EnemyCardSlot3();
    default:
        return nullptr;
    }
}

bool UIManager::GetCardIsExhausted(Tag tag) const
{
    std::shared_ptr<Card> card = GetBattleCardInstanceCard(tag);
    return card && card->Exhausted();
}

// With five slots and slot 2 vacated, the card named for slot 3 takes name and place 2, 4 becomes
// 3 and 5 becomes 4. Slot 1 is untouched.
void UIManager::CloseHandGap(bool enemy, const std::string& vacatedSlotName)
{
    const std::vector<GameObject*> slots = enemy ? EnemyHandSlots() : PlayerHandSlots();
    int vacated = 0; // hand slot number, from 1
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->name == vacatedSlotName) vacated = static_cast<int>(i) + 1;
    // No slot has that name, so there is no gap to close and the hand stays as it is.
    if (vacated == 0) return;

    // The map is filled before any renaming, so each card is looked up by the name it had on entry
    // and moves one place at most. If two cards share a name, the first one listed is used.
    std::map<std::string, GameObject*> byName;
    for (GameObject* card : enemy ? EnemyHandInstances() : PlayerHandInstances()) byName.emplace(card->name, card);
    for (int k = vacated + 1; k <= static_cast<int>(slots.size()); ++k) {
        const auto it = byName.find(BoardSlots::HandSlotName(enemy, k));
        // A missing card is skipped, not treated as the end of the hand; cards after it still move
        // by one slot.
        if (it == byName.end()) continue;
        GameObject* card = it->second;
        // Slot k - 1 is the target, and the list counts from 0, hence k - 2: for k = 3 this is
        // slots[1], the second slot.
        GameObject* target = slots[static_cast<size_t>(k - 2)];
        card->name = BoardSlots::HandSlotName(enemy, k - 1);
        if (auto* cardView = card->GetComponent<CardExtensions>())
            UpdateSortOrder(cardView, target->GetComponent<CardExtensionsBaseSortOrder>());
        AnimationHelper::QueueAnimateCard(card, target->transform(), AnimationType::CardSlide, 0.0f, false);
    }
}

// Either argument may be null, in which case the order stays unchanged; CloseHandGap relies on
// this when a slot has no sort order component.
void UIManager::UpdateSortOrder(CardExtensions* cardExt, const CardExtensionsBaseSortOrder* referenceCardExt)
{
    if (cardExt && referenceCardExt) cardExt->SetBaseSortOrder(referenceCardExt->BaseSortOrder);
}

// ---- selection

void UIManager::SelectPlayerBattleCard(Tag tag)
{
    // Choosing the selected card again puts it down. With nothing selected, passing None also
    // lands here and only writes the log line.
    if (tag == PlayerCardSelected) {
        Log::Info("De-selected Card Tag: " + ToString(tag));
        if (PlayerCardSelected != Tag::None)
            AnimationHelper::QueueAnimateBattleCardDown(GetBattleCardInstance(PlayerCardSelected), false, 0.0f, false);
        PlayerCardSelected = Tag::None;
        return;
    }
    // The earlier card is lowered before the new tag is stored, because its object is found
    // through PlayerCardSelected. Going from PlayerCard1 to PlayerCard2 lowers the first and
    // raises the second; passing None only lowers.
    if (PlayerCardSelected != Tag::None)
        AnimationHelper::QueueAnimateBattleCardDown(GetBattleCardInstance(PlayerCardSelected), false, 0.0f, false);
    PlayerCardSelected = tag;
    if (tag != Tag::None)
        AnimationHelper::QueueAnimateBattleCardUp(GetBattleCardInstance(tag), CardHighlightColor::Yellow, false);
}

// ---- visual states

void UIManager::UpdateCardCount(const Player& p, int count)
{
    const std::string text = std::to_string(count);
    CardCountExt* display = p.IsEnemy() ? EnemyCardCount() : PlayerCardCount();
    if (!display) return;

    if (TextRenderer* countText = display->Count.Get()) {
        const GlobalColorPalette* palette = GlobalColorPalette::instance;
        const Color lightGrey = palette ? palette->LightGrey : Color::RGB(205, 205, 210);
        const Color red = palette ? palette->Red : Color::red;
        Transform* t = countText->transform();
        auto s = Tweens::NewSequence();
        s->Insert(0.0f, Tweens::PunchScale(t, {0.6f, 0.6f, 0.6f}, 1.2f, 8, 0.27f));
        s->Insert(0.0f, Tweens::ColorTo(countText, lightGrey, 1.2f));
        // The callback runs later, so it holds a reference it can test and its own copy of the
        // text; a label destroyed in the meantime is skipped.
        Ref<TextRenderer> target(countText);
        s->InsertCallback(0.5f, [target, text] {
            if (TextRenderer* r = target.Get()) r->text = text;
        });
        // Starts when the 1.2 second fade to grey ends and takes 0.5 seconds, so the whole effect
        // lasts 1.7 seconds. The number itself changes at 0.5, during the first fade.
        s->Insert(1.2f, Tweens::ColorTo(countText, red, 0.5f));
        s->SetLink(countText->gameObject());
    }
    // The pile thins out with the count: 6 or more shows all three layers, 5 hides the bottom, 4
    // leaves the top alone, and 3 or fewer hides them all. This happens at once, not with the
    // tween.
    if (GameObject* top = display->DeckUI_Top.Get()) top->SetActive(count > 3);
    if (GameObject* middle = display->DeckUI_Middle.Get()) middle->SetActive(count > 4);
    if (GameObject* bottom = display->DeckUI_Bottom.Get()) bottom->SetActive(count > 5);
}

void UIManager::ShowPlayerHandShimmer(bool show)
{
    for (GameObject* o : PlayerHandInstances())
        if (CardExtensions* view = o->GetComponent<CardExtensions>()) view->ShowShimmer(show);
}

void UIManager::ShowPlayerHandShine(bool show)
{
    for (GameObject* o : PlayerHandInstances())
        if (CardExtensions* view = o->GetComponent<CardExtensions>()) view->ShowShine(show);
}

std::vector<std::pair<Tag, CardExtensions*>> UIManager::BattleCards(bool enemy) const
{
    const Tag first = enemy ? Tag::EnemyCard1 : Tag::PlayerCard1;
    std::vector<std::pair<Tag, CardExtensions*>> out;
    for (int i = 0; i < 3; ++i) {
        // Stepping by number requires the three tags of a side to have consecutive values in Tag.
        const Tag tag = static_cast<Tag>(static_cast<int32_t>(first) + i);
        out.emplace_back(tag, GetBattleCardInstanceCardExtensions(tag));
    }
    return out;
}

void UIManager::ShowPlayerCardsInPlayShimmer(bool show, Tag onlyShimmer)
{
    for (auto [tag, view] : BattleCards(false)) {
        if (!view) continue;
        // a sleeping card keeps whatever shimmer it has
        if (view->Card() && view->Card()->Exhausted()) continue;
        // With None all awake cards get show. With a tag, the others get the opposite: true with
        // PlayerCard2 turns shimmer on for card 2 and off for 1 and 3, and false does the reverse.
        const bool chosen = onlyShimmer == Tag::None || onlyShimmer == tag;
        view->ShowShimmer(chosen ? show : !show);
    }
}

// Shared by the shine and dim methods. Cards not chosen receive the opposite of show, so dimming
// only EnemyCard2 calls HighlightCard with true and Grey on it, and with false and Yellow on the
// other two. With None each card present is chosen.
void UIManager::ShineOrDim(bool enemy, bool shine, bool show, Tag only)
{
    for (auto [tag, view] : BattleCards(enemy)) {
        if (!view) continue;
        const bool chosen = only == Tag::None || only == tag;
        if (shine) view->ShowShine(chosen ? show : !show);
        else if (chosen) view->HighlightCard(show, CardHighlightColor::Grey);
        else view->HighlightCard(!show, CardHighlightColor::Yellow);
    }
}

void UIManager::ShowPlayerCardsInPlayDim(bool show, Tag onlyDim)
{
    ShineOrDim(false, false, show, onlyDim);
}
void UIManager::ShowEnemyCardsInPlayShine(bool show, Tag onlyShine)
{
    ShineOrDim(true, true, show, onlyShine);
}
void UIManager::ShowEnemyCardsInPlayDim(bool show, Tag onlyDim)
{
    ShineOrDim(true, false, show, onlyDim);
}

// Pairs card i with slot i by sorted position, not by name, so the hand must be packed from slot 1
// for cards to rise at their own places. Lowering needs no slot; when raising, cards beyond the
// last slot are left alone.
void UIManager::HighlightPlayerHand(bool show)
{
    const std::vector<GameObject*> cards = PlayerHandInstances();
    const std::vector<GameObject*> slots = PlayerHandSlots();
    for (size_t i = 0; i < cards.size(); ++i) {
        CardExtensions* view = cards[i]->GetComponent<CardExtensions>();
        if (!view) continue;
        if (!show) view->LowerAndDim();
        else if (i < slots.size()) view->RaiseAndRemoveDim(slots[i]->transform());
    }
}

void UIManager::DisplayPlayerDropZones(bool show, GameObject* specificDropZone)
{
    auto apply = [show](GameObject* zone) {
        if (!zone) return;
        // The zone is switched before its shine is set, for showing and hiding alike.
        zone->SetActive(show);
        if (PlayDropZoneSlot* slot = zone->GetComponent<PlayDropZoneSlot>()) slot->ShowShine(show);
    };
    // A given zone is the only one changed; the other zones keep their present state.
    if (specificDropZone) {
        apply(specificDropZone);
        return;
    }
    apply(PlayerDropZone1());
    apply(PlayerDropZone2());
    apply(PlayerDropZone3());
}

void UIManager::ShowByTag(const std::string& tag, bool show)
{
    // The list is complete before the first object is switched, so no active state changes while
    // the scene is still being searched.
    for (GameObject* o : FindAllWithTag(tag)) o->SetActive(show);
}

// Covers both sides, and each piece is handled separately, so a missing deck or counter does not
// stop the rest from switching.
void UIManager::DisplayDecks(bool show)
{
    if (Transform* t = EnemyDeck()) t->gameObject()->SetActive(show);
    if (CardCountExt* c = EnemyCardCount()) c->gameObject()->SetActive(show);
    if (Transform* t = PlayerDeck()) t->gameObject()->SetActive(show);
    if (CardCountExt* c = PlayerCardCount()) c->gameObject()->SetActive(show);
}
