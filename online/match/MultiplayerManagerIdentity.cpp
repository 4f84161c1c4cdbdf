// The match identity of the controller: every message sent names its match and its number, and
// every one received is sorted by them before anything reads it (MatchIdentity), the same way on
// both devices. The rematch events are taken here too, because when one may act depends on
// whether this device's own match has ended.
#include "online/match/MultiplayerManager.h"

#include <exception>
#include <limits>

#include "engine/Log.h"
#include "online/match/PhotonExtensions.h"
#include "rules/MatchRandom.h"

namespace {

constexpr const char* MatchKey = "Match";
constexpr const char* SequenceKey = "Sequence";

// The integer entries of a received move; anything else in it is not ours to read.
BattleMove::Wire WireOf(const NetValue& move)
{
    BattleMove::Wire wire;
    if (!move.is_object()) return wire;
    for (const auto& [key, value] : move.items()) {
        if (!value.is_number_integer()) continue;
        const auto v = value.get<int64_t>();
        // a value outside 32 bits is no index or number of ours: left out, so its key reads as missing
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            wire[key] = static_cast<int32_t>(v);
    }
    return wire;
}

const char* EventName(uint8_t code)
{
    switch (code) {
    case PhotonExtensions::PromptForRematchEventCode:
        return "Rematch request";
    case PhotonExtensions::AcceptRematchEventCode:
        return "Rematch acceptance";
    case PhotonExtensions::DeclineRematchEventCode:
        return "Rematch refusal";
    default:
        return "Event";
    }
}

} // namespace

// ---- sending

std::map<std::string, int32_t> MultiplayerManager::Stamped(const std::map<std::string, int32_t>& move)
{
    std::map<std::string, int32_t> out = move;
    if (!out.contains(MatchKey)) out[MatchKey] = identity.Match();
    if (!out.contains(SequenceKey)) out[SequenceKey] = identity.NextSequence();
    return out;
}

void MultiplayerManager::RaiseMatchEvent(uint8_t code)
{
    // the match the event is about travels as its content, which peers that know only the code pass over
    if (Client && Client->InRoom()) Client->RaiseEvent(code, NetValue(identity.Match()), RaiseEventOptions{}, true);
}

// ---- the room's matches

void MultiplayerManager::BeginRoomIdentity()
{
    identity.NewRoom();
    inbox.clear();
    heldEvents.clear();
    digests.clear();
    waitingDigests.clear();
    opponentAsked = false;
    restartedAfter = -2;
}

void MultiplayerManager::BeginMatchIdentity()
{
    DropWaitingDigests();
    digests.clear();
    identity.StartMatch();
    inbox.clear();
    opponentAsked = false;
    snapshotsThisMatch = 0;
    reportsThisMatch = 0;
    Log::Info("Match {0} of the room begins", identity.Match());
    // the room's seed is read here once: every draw of this match follows from it and the number
    if (const Room* room = Client ? Client->CurrentRoom() : nullptr)
        MatchRandom::BeginMatch(PhotonExtensions::GetSeed(*room), identity.Match());
}

void MultiplayerManager::EndMatchIdentity()
{
    // the opponent's moves of this match that have not landed never will
    if (!inbox.empty()) Log::Info("{0} moves of the ended match dropped", inbox.size());
    inbox.clear();
    DropWaitingDigests();
    // a rematch event that came while the match ran can be answered now
    ReleaseHeldEvents();
}

void MultiplayerManager::HoldEvent(HeldEvent e, const char* why)
{
    if (heldEvents.size() >= MaxHeldEvents) {
        Log::Warning("{0} of match {1} dropped: {2} events already wait", e.IsMove ? "Move" : EventName(e.Code), e.Match,
                     heldEvents.size());
        return;
    }
    Log::Info("{0} of match {1} held: {2}", e.IsMove ? "Move" : EventName(e.Code), e.Match, why);
    heldEvents.push_back(std::move(e));
}

void MultiplayerManager::ReleaseHeldEvents()
{
    std::deque<HeldEvent> waiting;
    waiting.swap(heldEvents);
    // in arrival order; whatever still cannot be taken is held again
    for (const HeldEvent& e : waiting) {
        if (e.IsMove) ReceiveMove(e.Content);
        else ReceiveMatchEvent(e.Code, e.Content);
    }
}

// ---- receiving

void MultiplayerManager::ReceiveMove(const NetValue& move)
{
    const BattleMove::Wire wire = WireOf(move);
    std::string error;
    const std::optional<BattleMove::Identity> id = BattleMove::ReadIdentity(wire, &error);
    if (!id) {
        Log::Error("Invalid move ignored: {0} {1}", error, move.dump());
        return;
    }
    switch (identity.TakeMove(id->Match, id->Sequence)) {
    case MatchIdentity::Verdict::Earlier:
        Log::Warning("Move dropped: it is of match {0}, and this device plays match {1}", id->Match, identity.Match());
        return;
    case MatchIdentity::Verdict::Later:
        HoldEvent(HeldEvent{true, 0, move, id->Match}, "this device has not begun that match");
        return;
    case MatchIdentity::Verdict::Stale:
        Log::Warning("Move dropped: number {0} of match {1} repeats or comes after number {2}", id->Sequence, id->Match,
                     identity.LastTaken());
        return;
    case MatchIdentity::Verdict::Current:
        break;
    }
    if (!matchRunning) {
        Log::Warning("Move ignored: the match it belongs to is over");
        return;
    }
    std::optional<BattleMove> decoded;
    try {
        decoded = BattleMove::Decode(wire, &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // both devices ignore it alike: a move that names no card cannot be replayed the same way
    if (!decoded) {
        Log::Error("Invalid move ignored: {0} {1}", error, move.dump());
        return;
    }
    inbox.push_back(Inbound{*decoded});
    ServeInbox();
}

void MultiplayerManager::ReceiveMatchEvent(uint8_t code, const NetValue& content)
{
    if (!content.is_number_integer() || content.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        content.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        Log::Warning("{0} ignored: it names no match ({1})", EventName(code), content.dump());
        return;
    }
    const auto match = static_cast<int32_t>(content.get<int64_t>());
    switch (identity.OfEvent(match)) {
    case MatchIdentity::Verdict::Earlier:
        Log::Warning("{0} dropped: it is of match {1}, and this device plays match {2}", EventName(code), match,
                     identity.Match());
        return;
    case MatchIdentity::Verdict::Later:
        HoldEvent(HeldEvent{false, code, content, match}, "this device has not begun that match");
        return;
    default:
        break;
    }
    // answered once this device's own match is over, so the requester never waits for nothing
    if (matchRunning) {
        HoldEvent(HeldEvent{false, code, content, match}, "this device's match still runs");
        return;
    }
    switch (code) {
    case PhotonExtensions::PromptForRematchEventCode:
        OnRematchRequest();
        break;
    case PhotonExtensions::AcceptRematchEventCode:
        OnRematchAccepted();
        break;
    case PhotonExtensions::DeclineRematchEventCode:
        OnRematchDeclined();
        break;
    default:
        break;
    }
}

void MultiplayerManager::OnRematchRequest()
{
    switch (rematchStatus) {
    case RematchRequestStatus::None:
        opponentAsked = true;
        PromptForRematch();
        break;
    case RematchRequestStatus::RequestSent:
        // both asked before either saw the other's request: that is a yes from both
        Log::Info("Rematch requests crossed: both accepted");
        rematchStatus = RematchRequestStatus::RequestAccepted;
        RestartMatch();
        break;
    default:
        Log::Warning("Rematch request ignored: this device has already answered ({0})", ToString(rematchStatus));
        break;
    }
}

void MultiplayerManager::OnRematchAccepted()
{
    if (rematchStatus != RematchRequestStatus::RequestSent) {
        Log::Warning("Rematch acceptance ignored: this device asked for none ({0})", ToString(rematchStatus));
        return;
    }
    OnRematchAnswer(true);
}

void MultiplayerManager::OnRematchDeclined()
{
    if (rematchStatus != RematchRequestStatus::RequestSent) {
        Log::Warning("Rematch refusal ignored: this device asked for none ({0})", ToString(rematchStatus));
        return;
    }
    OnRematchAnswer(false);
}
