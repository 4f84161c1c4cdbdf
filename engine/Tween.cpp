/*
 * Plays changes over time: the manager moves each top-level tween on by the frame's delta, Advance
 * turns the total elapsed time into a loop and a time within it, and Apply acts on that time. A
 * sequence is itself a tween whose Apply advances its items at their own offsets, so the manager
 * leaves nested tweens alone. New tweens wait in a second list until an update merges them.
 * Killing sets a flag, and the update drops flagged tweens at its end, because callbacks may kill
 * tweens while the list is being walked.
 */
#include "engine/Tween.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// ---- easing

float Evaluate(Ease ease, float t)
{
    // Only the input is held to 0..1; the Back and Elastic curves go outside that range on the
    // way.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    // Four parabolas that meet at 1. n is d squared, so the first reaches 1 at x = 1/d; the later
    // ones dip to 0.75, 0.9375 and 0.984375 and return to 1.
    auto outBounce = [](float x) {
        constexpr float n = 7.5625f, d = 2.75f;
        if (x < 1 / d) return n * x * x;
        if (x < 2 / d) {
            x -= 1.5f / d;
            return n * x * x + 0.75f;
        }
        if (x < 2.5f / d) {
            x -= 2.25f / d;
            return n * x * x + 0.9375f;
        }
        x -= 2.625f / d;
        return n * x * x + 0.984375f;
    };
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce:
        return 1 - outBounce(1 - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InElastic:
        // At t = 0 the formula gives about -0.0005, so both ends are returned exactly.
        if (t == 0 || t == 1) return t;
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * pi / 3));
    case Ease::OutElastic:
        if (t == 0 || t == 1) return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    }
    return t;
}

// ---- Tween

namespace {
// Tolerance in seconds, so rounding in summed frame times doesn't make a tween miss a loop edge or
// its end.
constexpr double Eps = 1e-7;

// Single-threaded: a weak pointer that has not expired still points at a live object.
bool Alive(const std::weak_ptr<const Object>& w, const Object* key)
{
    // The expiry test must come first: key is a raw pointer and may be read only while the object
    // exists.
    return !w.expired() && !key->IsDestroyed();
}
} // namespace

void Tween::SetTarget(Object* t)
{
    if (!t) return;
    target = t->weak_from_this();
    targetKey = t;
    // Tells "no target" from "target gone", since an empty weak pointer also counts as expired.
    hasTarget = true;
}

Tween& Tween::SetLink(Object* t)
{
    if (!t) return *this;
    link = t->weak_from_this();
    linkKey = t;
    hasLink = true;
    return *this;
}

bool Tween::TargetAlive() const
{
    if (hasLink && !Alive(link, linkKey)) return false;
    if (hasTarget && !Alive(target, targetKey)) return false;
    return true;
}

float Tween::Duration(bool includeLoops) const
{
    const float d = LoopDuration();
    if (!includeLoops) return d;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    // The delay counts once, not per loop: delay 1 with 3 loops of 2 gives 7.
    return delay + d * static_cast<float>(loops);
}

void Tween::ApplyLoop(int loopIndex, double loopTime, double previousLoopTime)
{
    // Odd yoyo loops mirror both times: in a 2-second loop, moving from 0.25 to 0.5 applies 1.75
    // to 1.5, which a sequence sees as going backward.
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) {
        const double d = LoopDuration();
        Apply(d - loopTime, d - previousLoopTime);
    } else {
        Apply(loopTime, previousLoopTime);
    }
}

void Tween::Advance(double newElapsed)
{
    if (killed) return;
    const double previous = elapsed;
    elapsed = std::max(0.0, newElapsed);
    if (elapsed + Eps < delay) return;
    if (!startedUp) {
        // Set before Startup and onStart, so an Advance made from inside them doesn't start the
        // tween again.
        startedUp = true;
        Startup();
        if (onStart) onStart();
        // A callback may kill this tween, and nothing should be applied after that; hence the
        // repeated checks below.
        if (killed) return;
    }
    const double d = LoopDuration();
    const double t = elapsed - delay;
    const double tp = std::max(0.0, previous - delay);
    // An endless tween takes the largest int as its count, so the limit in loopOf also keeps its
    // cast in range.
    const int total = loops < 0 ? std::numeric_limits<int>::max() : loops;
    // the same rounding on both ends, so a loop boundary is crossed exactly once
    auto loopOf = [&](double x) { return static_cast<int>(std::min<double>((x + Eps) / d, total - 1)); };

    // A loop of no length would have loopOf divide by zero, so it is applied once instead.
    if (d <= Eps) {
        ApplyLoop(0, 0.0, 0.0);
    } else if (t + Eps < tp) {
        // going back (Goto or Rewind): no callbacks on the way
        const int loop = loopOf(t);
        // The old time is cut to the loop landed in: with d = 2, going from 5 back to 1 applies 1
        // with previous 2.
        ApplyLoop(loop, std::min(t - loop * d, d), std::min(tp - loop * d, d));
        completed = false;
    } else {
        // Each loop crossed is played to its end, so a long frame skips none. With d = 1 and three
        // loops, going from 0.5 to 2.25 applies 0.5 to 1, 0 to 1, then 0 to 0.25.
        const int fromLoop = loopOf(tp);
        const int toLoop = loopOf(t);
        for (int loop = fromLoop; loop <= toLoop && !killed; ++loop) {
            const double base = loop * d;
            double from = std::max(0.0, tp - base);
            if (loop != fromLoop) {
                // the previous loop reached its end; the next starts again from the beginning
                if (loopType == LoopType::Restart) LoopStarted();
                from = 0.0;
            }
            // At the very end loopOf stays on the last loop, so this gives d, the end of that
            // loop, not the start of another.
            const double to = loop == toLoop ? std::clamp(t - base, 0.0, d) : d;
            ApplyLoop(loop, to, std::min(from, to));
        }
    }
    if (killed) return;
    if (onUpdate) onUpdate();
    if (killed) return;
    if (loops >= 0 && t + Eps >= d * loops && !completed) {
        // Set before onComplete, so advancing again at the end doesn't call it twice.
        completed = true;
        playing = false;
        if (onComplete) onComplete();
        if (autoKill && !nested) Kill(false);
    }
}

void Tween::Restart()
{
    Rewind();
    playing = !killed;
}

void Tween::Rewind()
{
    if (killed) return;
    if (startedUp) {
        // A sequence rewinds its items here. startedUp is left set, so playing again doesn't
        // repeat Startup or onStart.
        LoopStarted();
        ApplyLoop(0, 0.0, 0.0);
    }
    elapsed = 0.0;
    completed = false;
    playing = false;
}

void Tween::Complete()
{
    // An endless tween has no end to go to. Others finish through Advance, so the remaining loops
    // and the callbacks still run.
    if (killed || loops < 0) return;
    playing = true;
    Advance(Duration(true));
}

void Tween::Kill(bool complete)
{
    if (killed) return;
    if (complete) Complete();
    // Complete may already have killed the tween through autoKill or a callback; without this
    // check onKill would run twice.
    if (killed) return;
    killed = true;
    playing = false;
    KilledHook();
    if (onKill) onKill();
}

void Tween::Goto(double seconds, bool andPlay)
{
    if (killed) return;
    Advance(seconds);
    // A tween that landed on its end stays stopped even when andPlay is set.
    if (!killed) playing = andPlay && !completed;
}

// ---- Sequence

Sequence& Sequence::Insert(float at, const TweenRef& tween)
{
    if (!tween) return *this;
    // From here the sequence drives this tween: nested keeps the manager off it, and without
    // autoKill it outlives its end, so a later loop can play it again.
    tween->nested = true;
    tween->autoKill = false;
    tween->playing = true;
    at = std::max(0.0f, at);
    // upper_bound puts an item after those with the same time, so equal times run in the order
    // they were inserted.
    auto pos = std::upper_bound(items.begin(), items.end(), at, [](float a, const Item& i) { return a < i.at; });
    items.insert(pos, Item{at, tween, {}});
    const float dur = tween->Duration(true);
    // An endless child has no finite duration and doesn't lengthen the sequence.
    if (std::isfinite(dur)) length = std::max(length, at + dur);
    return *this;
}

Sequence& Sequence::Append(const TweenRef& tween)
{
    // Taken before Insert extends the length, so a following Join starts together with this tween.
    lastAppendAt = length;
    return Insert(length, tween);
}

Sequence& Sequence::Join(const TweenRef& tween)
{
    return Insert(lastAppendAt, tween);
}

Sequence& Sequence::Prepend(const TweenRef& tween)
{
    const float d = tween ? tween->Duration(true) : 0.0f;
    // Makes room at the front: prepending a 2-second tween moves an item from 1 to 3.
    PrependInterval(d);
    return Insert(0.0f, tween);
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> call)
{
    at = std::max(0.0f, at);
    auto pos = std::upper_bound(items.begin(), items.end(), at, [](float a, const Item& i) { return a < i.at; });
    items.insert(pos, Item{at, nullptr, std::move(call)});
    length = std::max(length, at);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call)
{
    return InsertCallback(length, std::move(call));
}

Sequence& Sequence::AppendInterval(float seconds)
{
    length += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    seconds = std::max(0.0f, seconds);
    // Shifting all items equally keeps them sorted by time.
    for (Item& i : items) i.at += seconds;
    length += seconds;
    lastAppendAt += seconds;
    return *this;
}

bool Sequence::TargetAlive() const
{
    return Tween::TargetAlive();
}

void Sequence::LoopStarted()
{
    // back to the start in reverse order, so the earliest tween restores its start value last
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        it->reached = false;
        // A child that never started has nothing to put back.
        if (it->tween && it->tween->startedUp && !it->tween->killed) {
            it->tween->LoopStarted();
            it->tween->elapsed = 0.0;
            it->tween->completed = false;
            if (it->tween->TargetAlive()) it->tween->ApplyLoop(0, 0.0, 0.0);
        }
    }
}

void Sequence::KilledHook()
{
    for (Item& i : items)
        if (i.tween) i.tween->Kill(false);
}

void Sequence::Apply(double loopTime, double previousLoopTime)
{
    // Also true in a yoyo's odd loops, where callbacks are therefore not called.
    const bool backward = loopTime + Eps < previousLoopTime;
    for (size_t k = 0; k < items.size() && !killed; ++k) {
        Item& i = items[k];
        if (i.call) {
            if (!backward && !i.reached && i.at <= loopTime + Eps) {
                // Marked before the call; LoopStarted clears the mark so that the callback can run
                // again in the next loop.
                i.reached = true;
                i.call();
            }
            continue;
        }
        Tween& child = *i.tween;
        if (child.killed) continue;
        // A lost target ends only this child; the other items play on.
        if (!child.TargetAlive()) {
            child.Kill(false);
            continue;
        }
        if (i.at <= loopTime + Eps) {
            // Limited to the child's own length: for a 1-second child at 2, sequence time 5 gives
            // 1, not 3.
            const double local = std::min<double>(loopTime - i.at, child.Duration(true));
            // When time runs backward, local falls below the child's elapsed time and the child is
            // advanced again.
            if (child.completed && i.reached && local + Eps >= child.elapsed) continue; // done for this loop
            i.reached = true;
            child.Advance(local);
        } else if (backward && i.reached) {
            // Stepping back over the item's start returns the child's time to 0 once; clearing
            // reached stops later steps from repeating it.
            child.Advance(0.0);
            i.reached = false;
        }
    }
}

// ---- TweenManager

void TweenManager::Add(const TweenRef& tween)
{
    tween->createdFrame = Time::frameCount();
    // Kept apart from tweens, so a callback can add one while Update is walking that list.
    added.push_back(tween);
}

// A throwing callback ends its own tween, logged, and leaves every other tween playing.
void TweenManager::SafeAdvance(const TweenRef& t, double to)
{
    try {
        t->Advance(to);
    } catch (const std::exception& e) {
        Log::Error("Exception in a tween callback: {0}", e.what());
        t->Kill(false);
    }
}

void TweenManager::Update(float deltaSeconds)
{
    const int64_t frame = Time::frameCount();
    for (auto& t : added) tweens.push_back(t);
    added.clear();
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRef t = tweens[i];
        if (t->killed || t->nested) continue;
        if (!t->TargetAlive()) {
            t->Kill(false);
            continue;
        }
        if (!t->playing) continue;
        // a tween made during this frame has had no time yet
        SafeAdvance(t, t->elapsed + (t->createdFrame == frame ? 0.0 : static_cast<double>(deltaSeconds)));
    }
    // tweens made by callbacks during this update start at once, with no time
    for (int round = 0; round < 8 && !added.empty(); ++round) {
        // Swapping leaves added empty for what this batch's callbacks make. The limit of eight
        // rounds stops callbacks that keep making tweens from holding up the frame; the rest wait
        // for the next update.
        std::vector<TweenRef> batch;
        batch.swap(added);
        for (auto& t : batch) {
            tweens.push_back(t);
            if (!t->killed && !t->nested && t->playing && t->TargetAlive()) SafeAdvance(t, t->elapsed);
        }
    }
    // Tweens put into a sequence after being added leave here too, as the sequence advances them.
    std::erase_if(tweens, [](const TweenRef& t) { return t->killed || t->nested; });
}

void TweenManager::KillAll()
{
    // Works on a copy, because onKill may add tweens and so change the lists.
    auto all = tweens;
    for (auto& t : added) all.push_back(t);
    for (auto& t : all) t->Kill(false);
    tweens.clear();
    added.clear();
}

int TweenManager::Kill(const Object* target, bool complete)
{
    int n = 0;
    auto all = tweens;
    for (auto& t : added) all.push_back(t);
    for (auto& t : all)
        if (!t->killed && !t->nested && t->IsTargetOf(target)) {
            // Only flags the tween; it stays in its list until Update removes it. Nested tweens
            // are left to their sequence.
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::Kill(const std::string& tweenId, bool complete)
{
    int n = 0;
    auto all = tweens;
    for (auto& t : added) all.push_back(t);
    for (auto& t : all)
        if (!t->killed && !t->nested && t->id == tweenId) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::PlayingCount() const
{
    int n = 0;
    for (auto& t : tweens) n += t->IsPlaying() && !t->nested;
    // Tweens still waiting for their first update count as well.
    for (auto& t : added) n += t->IsPlaying() && !t->nested;
    return n;
}

bool TweenManager::IsTweening(const Object* target) const
{
    for (auto& t : tweens)
        if (!t->killed && t->IsTargetOf(target)) return true;
    for (auto& t : added)
        if (!t->killed && t->IsTargetOf(target)) return true;
    return false;
}
