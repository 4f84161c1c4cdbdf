#pragma once
// Tweens and sequences. A tween changes one property of one target over a duration; a
// sequence places tweens and callbacks at given times and plays them together. Tweens start
// playing when made, are advanced by the scene after every Update, and end quietly when their
// target object is destroyed.
//
// Sections: easing · Tween · Sequence · TweenManager · Tweens (factories)
#include "engine/Color.h"
#include "engine/Ref.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

class Transform;
class GameObject;
class SpriteRenderer;
class TextRenderer;

// ---- easing

enum class Ease : int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InElastic,
    OutElastic,
};
inline constexpr Ease DefaultEase = Ease::OutQuad;
[[nodiscard]] float Evaluate(Ease ease, float t); // t and result 0..1 (overshoot allowed for Back/Elastic)

enum class LoopType : int32_t { Restart, Yoyo };

// ---- Tween

class Tween : public std::enable_shared_from_this<Tween> {
public:
    friend class Tweens;
    virtual ~Tween() = default;

    // configuration, chainable
    Tween& SetEase(Ease e)
    {
        ease = e;
        return *this;
    }
    Tween& SetLoops(int count, LoopType type = LoopType::Restart)
    {
        loops = count == 0 ? 1 : count;
        loopType = type;
        return *this;
    }
    Tween& SetDelay(float seconds)
    {
        delay = seconds < 0 ? 0 : seconds;
        return *this;
    }
    Tween& SetAutoKill(bool value)
    {
        autoKill = value;
        return *this;
    }
    Tween& SetId(std::string value)
    {
        id = std::move(value);
        return *this;
    }
    // Kills the tween when this object is destroyed.
    Tween& SetLink(Object* target);
    Tween& OnStart(std::function<void()> f)
    {
        onStart = std::move(f);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> f)
    {
        onUpdate = std::move(f);
        return *this;
    }
    Tween& OnComplete(std::function<void()> f)
    {
        onComplete = std::move(f);
        return *this;
    }
    Tween& OnKill(std::function<void()> f)
    {
        onKill = std::move(f);
        return *this;
    }

    // control
    void Play()
    {
        if (!killed) playing = true;
    }
    void Pause() { playing = false; }
    void Restart();  // back to the start and playing
    void Rewind();   // back to the start, paused
    void Complete(); // jump to the end, with its callbacks
    void Kill(bool complete = false);
    void Goto(double seconds, bool andPlay = false);

    // state
    [[nodiscard]] bool IsActive() const { return !killed; }
    [[nodiscard]] bool IsPlaying() const { return playing && !killed; }
    [[nodiscard]] bool IsComplete() const { return completed; }
    [[nodiscard]] float Duration(bool includeLoops = true) const;
    [[nodiscard]] double Elapsed() const { return elapsed; }
    [[nodiscard]] const std::string& Id() const { return id; }
    [[nodiscard]] bool IsTargetOf(const Object* o) const { return targetKey == o || linkKey == o; }
    // The object whose property this tween changes; killing by target finds it.
    void SetTarget(Object* target);

protected:
    friend class Sequence;
    friend class TweenManager;

    // Captures the start value; called the first time the tween's time moves.
    virtual void Startup() { }
    // Sets the target to its state at this time of one loop (0..LoopDuration).
    virtual void Apply(double loopTime, double previousLoopTime) = 0;
    [[nodiscard]] virtual float LoopDuration() const = 0;
    [[nodiscard]] virtual bool TargetAlive() const;
    virtual void LoopStarted() { } // a new loop of a restarting tween begins
    virtual void KilledHook() { }

    // Moves the tween to this elapsed time (delay included); fires callbacks on the way.
    void Advance(double newElapsed);
    void ApplyLoop(int loopIndex, double loopTime, double previousLoopTime);

    Ease ease = DefaultEase;
    int loops = 1; // -1 loops for ever
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;   // seconds waited before the first loop
    double elapsed = 0.0; // seconds since play began, delay included
    bool playing = true;
    bool killed = false;
    bool completed = false;
    bool startedUp = false;
    bool autoKill = true;
    bool nested = false; // driven by a sequence, not by the manager
    int64_t createdFrame = -1;
    std::string id;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::weak_ptr<const Object> target, link;
    const Object* targetKey = nullptr;
    const Object* linkKey = nullptr;
    bool hasTarget = false, hasLink = false;
};

using TweenRef = std::shared_ptr<Tween>;

// ---- Sequence

class Sequence : public Tween {
public:
    Sequence& Insert(float at, const TweenRef& tween);
    Sequence& Append(const TweenRef& tween);  // after everything so far
    Sequence& Join(const TweenRef& tween);    // with the last appended tween
    Sequence& Prepend(const TweenRef& tween); // shifts everything later
    Sequence& InsertCallback(float at, std::function<void()> call);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

protected:
    void Apply(double loopTime, double previousLoopTime) override;
    [[nodiscard]] float LoopDuration() const override { return length; }
    [[nodiscard]] bool TargetAlive() const override;
    void LoopStarted() override;
    void KilledHook() override;

private:
    struct Item {
        float at;
        TweenRef tween; // or a callback
        std::function<void()> call;
        bool reached = false; // the callback fired / the tween began in this loop
    };
    std::vector<Item> items;
    float length = 0.0f;
    float lastAppendAt = 0.0f;
};

using SequenceRef = std::shared_ptr<Sequence>;

// ---- TweenManager (one per scene)

class TweenManager {
public:
    void Add(const TweenRef& tween);
    void Update(float deltaSeconds);
    void KillAll();
    int Kill(const Object* target, bool complete = false); // tweens of this target or linked to it
    int Kill(const std::string& id, bool complete = false);
    [[nodiscard]] int PlayingCount() const;
    [[nodiscard]] bool IsTweening(const Object* target) const;

private:
    static void SafeAdvance(const TweenRef& tween, double to);
    std::vector<TweenRef> tweens;
    std::vector<TweenRef> added;
};

// ---- Tweens (factories; every tween plays at once unless put in a sequence)

class Tweens {
public:
    [[nodiscard]] static SequenceRef NewSequence();

    // transform
    static TweenRef Move(Transform* t, glm::vec3 to, float duration);
    static TweenRef MoveLocal(Transform* t, glm::vec3 to, float duration);
    static TweenRef Rotate(Transform* t, glm::vec3 toEuler, float duration); // shortest way
    static TweenRef RotateLocal(Transform* t, glm::vec3 toEuler, float duration);
    static TweenRef RotateAdd(Transform* t, glm::vec3 byEuler, float duration); // turn about own axes, any angle
    static TweenRef Scale(Transform* t, glm::vec3 to, float duration);
    static TweenRef PunchPosition(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static TweenRef PunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static TweenRef PunchRotation(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static TweenRef ShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato = 10);
    // Without fadeOut the shake keeps its full strength to the end, then snaps back.
    static TweenRef ShakeRotation(Transform* t, float duration, glm::vec3 strength, int vibrato = 10, bool fadeOut = true);
    static TweenRef ShakeScale(Transform* t, float duration, glm::vec3 strength, int vibrato = 10);
    // Moves through the points in order (straight segments, constant speed); restartable and pausable.
    static TweenRef Path(Transform* t, std::vector<glm::vec3> points, float duration, bool local = false);

    // renderers
    static TweenRef ColorTo(SpriteRenderer* r, Color to, float duration);
    static TweenRef Fade(SpriteRenderer* r, float alpha, float duration);
    static TweenRef ColorTo(TextRenderer* r, Color to, float duration);
    static TweenRef Fade(TextRenderer* r, float alpha, float duration);

    // anything: get the start value, set each step
    static TweenRef Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static TweenRef Vector(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
                           float duration);
    // An empty tween of a length, e.g. for waiting in a sequence.
    static TweenRef Interval(float duration);
};
