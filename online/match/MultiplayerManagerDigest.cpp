// The controller's snapshots: the described checksum (event 3) and the full digest (event 4) of
// every snapshot point, taken on both devices, sent by the host and compared by the guest.
#include "online/match/MultiplayerManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "flow/BoardManager.h"
#include "flow/GlobalMessage.h"
#include "flow/GlobalMessageQueue.h"
#include "online/match/PhotonExtensions.h"
#include "online/services/BackendClient.h"

namespace {

const GameplaySnapshot* FindSnapshot(const std::vector<GameplaySnapshot>& list, int32_t id)
{
    // the room's list, newest last: the one asked for is nearly always among the last
    const auto it = std::find_if(list.rbegin(), list.rend(), [id](const GameplaySnapshot& s) { return s.Id == id; });
    return it == list.rend() ? nullptr : &*it;
}

} // namespace

// ---- taking

void MultiplayerManager::TakeSnapshot()
{
    if (BoardManager::instance && BoardManager::instance->CurrentGamePhase() == GamePhases::EmptyBoard) return;
    Log::Info("Taking snapshot");
    const int32_t id = SnapshotIdBase(identity.Match()) + snapshotsThisMatch++;
    snapshots.push_back(GameplaySnapshot::Take(id));
    for (auto it = waitingChecksums.begin(); it != waitingChecksums.end();) {
        if (!FindSnapshot(snapshots, it->Id)) {
            ++it;
            continue;
        }
        const GameplaySnapshot remote = *it;
        it = waitingChecksums.erase(it);
        Compare(remote);
    }
    if (IsHost() && isPlayingMultiplayer && Client) {
        Client->RaiseEvent(PhotonExtensions::CompareSnapshotEventCode, NetValue::binary(snapshots.back().ToChecksum()),
                           RaiseEventOptions{}, true);
    }
    // the full digest once the queue has played what the rules posted up to this point
    const MatchDigest::Point at = MatchDigest::PointNow(identity.Match(), id, decisionsMade, movesApplied + (receivingDecision ? 1 : 0));
    const Ref<MultiplayerManager> self(this);
    std::function<void()> then = [self, at] {
        if (MultiplayerManager* m = self.Get()) m->TakeFullDigest(at);
    };
    if (GlobalMessageQueue::instance)
        GlobalMessageQueue::Post(GlobalMessageQueue::NormalPriority,
                                 GlobalMessage(GlobalMessageType::Checkpoint, {{"then", std::move(then)}}, false));
    else then();
}

void MultiplayerManager::TakeFullDigest(const MatchDigest::Point& at)
{
    // a match that ended before the queue got here has cleared its board on both devices
    if (!matchRunning || identity.Match() != at.Match) return;
    digests.push_back(MatchDigest::Take(at, HostGoesFirst));
    Log::Info("Taking full digest {0} of match {1}", at.Snapshot, at.Match);
    if (IsHost() && isPlayingMultiplayer && Client) {
        Client->RaiseEvent(PhotonExtensions::FullDigestEventCode, NetValue::binary(digests.back().ToBytes()), RaiseEventOptions{},
                           true);
    }
    std::deque<MatchDigest> waiting;
    waiting.swap(waitingDigests);
    for (const MatchDigest& remote : waiting) CompareDigests(remote);
}

// ---- the checksum (event 3)

void MultiplayerManager::CompareSnapshots(const std::vector<uint8_t>& bytes)
{
    const std::optional<GameplaySnapshot> remote = GameplaySnapshot::FromChecksum(bytes);
    if (!remote) {
        // never read past the end: the counts promise more than arrived
        Log::Error("Unreadable snapshot checksum: {0} bytes", bytes.size());
        ++SnapshotResults.Unreadable;
        return;
    }
    if (remote->Id >= 0 && remote->Id < SnapshotIdBase(identity.Match())) {
        // its match is over on both devices; comparing it with this match's board means nothing
        Log::Warning("Snapshot checksum {0} dropped: it is of an earlier match", remote->Id);
        return;
    }
    if (remote->Id >= 0 && !FindSnapshot(snapshots, remote->Id)) {
        if (waitingChecksums.size() >= MaxWaitingChecksums) ReportBehind();
        waitingChecksums.push_back(*remote);
        // outside a running match this device will not reach that point
        if (!matchRunning) ReportBehind();
        return;
    }
    Compare(*remote);
}

void MultiplayerManager::Compare(const GameplaySnapshot& remote)
{
    const GameplaySnapshot* local = remote.Id < 0 ? nullptr : FindSnapshot(snapshots, remote.Id);
    if (!local) {
        Log::Error("Snapshot missing");
        ++SnapshotResults.Missing;
        SendPlayerEvent("client_missing_snapshot");
        return;
    }
    if (*local == remote) {
        Log::Info("Snapshots match. All quiet");
        ++SnapshotResults.Matched;
        return;
    }
    Log::Error("Remote and local snapshots do not match. Clients are out of sync.");
    Log::Error("Local snapshot: {0}", local->Describe());
    Log::Error("Remote snapshot: {0}", remote.Describe());
    Log::Error("First difference (local vs remote): {0}", GameplaySnapshot::FirstDifference(*local, remote));
    ++SnapshotResults.Mismatched;
    SendPlayerEvent("client_master_disagree");
}

void MultiplayerManager::ReportBehind()
{
    for (size_t i = 0; i < waitingChecksums.size(); ++i) {
        Log::Error("No corresponding snapshot found");
        ++SnapshotResults.Behind;
        SendPlayerEvent("client_behind_master");
    }
    waitingChecksums.clear();
}

void MultiplayerManager::SendPlayerEvent(const std::string& name)
{
    if (reportsThisMatch >= MaxReportsPerMatch) {
        Log::Warning("Backend report {0} not sent: {1} already sent in this match", name, reportsThisMatch);
        return;
    }
    ++reportsThisMatch;
    if (WritePlayerEvent) WritePlayerEvent(name);
    else if (BackendClient* backend = BackendClient::Current()) backend->WritePlayerEvent(name);
}

// ---- the full digest (event 4)

void MultiplayerManager::CompareFullDigest(const std::vector<uint8_t>& bytes)
{
    const std::optional<MatchDigest> remote = MatchDigest::FromBytesMirrored(bytes);
    if (!remote) {
        Log::Error("Unreadable full digest: {0} bytes", bytes.size());
        ++DigestResults.Unreadable;
        return;
    }
    if (identity.OfEvent(remote->At.Match) == MatchIdentity::Verdict::Earlier) {
        Log::Warning("Full digest {0} dropped: it is of match {1}, and this device plays match {2}", remote->At.Snapshot,
                     remote->At.Match, identity.Match());
        return;
    }
    CompareDigests(*remote);
}

void MultiplayerManager::CompareDigests(const MatchDigest& remote)
{
    const auto local = std::find_if(digests.begin(), digests.end(), [&](const MatchDigest& d) {
        return d.At.Match == remote.At.Match && d.At.Snapshot == remote.At.Snapshot;
    });
    if (local == digests.end() || identity.Match() != remote.At.Match) {
        // this device has not reached that point yet (or not begun that match)
        if (waitingDigests.size() >= MaxWaitingChecksums) {
            Log::Warning("Full digest {0} of match {1} not compared: {2} already wait", waitingDigests.front().At.Snapshot,
                         waitingDigests.front().At.Match, waitingDigests.size());
            ++DigestResults.Uncompared;
            waitingDigests.pop_front();
        }
        waitingDigests.push_back(remote);
        return;
    }
    const std::string difference = MatchDigest::FirstDifference(*local, remote);
    if (difference.empty()) {
        Log::Info("Full digests match at snapshot {0}", remote.At.Snapshot);
        ++DigestResults.Matched;
        return;
    }
    Log::Error("Full digests differ at snapshot {0}, first at {1} (local vs remote)", remote.At.Snapshot, difference);
    ++DigestResults.Mismatched;
}

void MultiplayerManager::DropWaitingDigests()
{
    // what waits for a later match stays for it
    std::erase_if(waitingDigests, [this](const MatchDigest& d) {
        if (d.At.Match > identity.Match()) return false;
        Log::Info("Full digest {0} of match {1} not compared: this device's match ended first", d.At.Snapshot, d.At.Match);
        ++DigestResults.Uncompared;
        return true;
    });
}
