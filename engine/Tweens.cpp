/*
 * Builds tweens that note a start value when their time first moves, then write values worked out
 * from that start and the current progress. The property factories get a Tweener from Make, which
 * hands it to the active scene's manager, and fill in its startup and apply closures; the caller
 * can still chain settings on the result. Both closures share one start value on the heap, so
 * startup must run before apply. Each step is computed from the start and not from the previous
 * step, so uneven frames build up no error.
 */
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"

#include <cmath>
#include <numbers>

namespace {

// One property of one target, eased from the value it had when the tween began.
class Tweener : public Tween {
public:
    std::function<void()> startup;
    std::function<void(float eased, float raw)> apply;
    float length = 0.0f;
    bool useEase = true;

    void Startup() override
    {
        if (startup) startup();
    }
    void Apply(double loopTime, double) override
    {
        // The factories' closures hold plain pointers to the target, so it must be alive before
        // they run. An Interval has no apply and also stops here.
        if (!TargetAlive() || !apply) return;
        // A zero length counts as finished, which gives the end state at once and avoids dividing
        // by zero. With length 2 and loopTime 0.5, raw is 0.25.
        const float raw = length > 0 ? static_cast<float>(std::clamp(loopTime / length, 0.0, 1.0)) : 1.0f;
        // The ease is read on every step, so a SetEase chained after the factory call still takes
        // effect.
        apply(useEase ? Evaluate(ease, raw) : raw, raw);
    }
    [[nodiscard]] float LoopDuration() const override { return length; }
};

// A negative duration becomes 0. Without an active scene the tween is still returned, but no
// manager receives it.
std::shared_ptr<Tweener> Make(Object* target, float duration)
{
    auto t = std::make_shared<Tweener>();
    t->length = std::max(0.0f, duration);
    t->SetTarget(target); // weak: the tween ends quietly with its object
    if (Scene* s = Scene::Active()) s->Tweens().Add(t);
    return t;
}

// Small deterministic noise for shakes; presentation only, never the rules' generators.
float Noise(uint32_t seed, int step, int axis)
{
    // Unsigned overflow wraps by definition, so the same seed, step and axis give the same value
    // on every call.
    uint32_t x = seed * 747796405u + static_cast<uint32_t>(step) * 2891336453u + static_cast<uint32_t>(axis) * 1181783497u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // The low 24 bits fit a float exactly: 0 maps to -1 and 0xFFFFFF to 1.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

// Successive calls give different seeds, so shakes started together do not move in step.
uint32_t NextShakeSeed()
{
    static uint32_t counter = 1;
    return counter++;
}

// A sine of vibrato half waves that shrinks to nothing at raw 1. With vibrato 10, raw 0.05 gives
// 0.95 of the punch, and raw 0.15 gives -0.85 of it times the elasticity.
glm::vec3 PunchOffset(glm::vec3 punch, float raw, int vibrato, float elasticity)
{
    const float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(std::max(1, vibrato)) * raw);
    // Only the backward swings are scaled: elasticity 0 keeps the motion on the punch's side, 1
    // lets it swing fully past the start.
    const float swing = wave < 0 ? wave * std::clamp(elasticity, 0.0f, 1.0f) : wave;
    return punch * swing * (1.0f - raw);
}

glm::vec3 ShakeOffset(uint32_t seed, glm::vec3 strength, float raw, float duration, int vibrato, bool fadeOut = true)
{
    if (raw >= 1.0f) return glm::vec3(0.0f); // every shake ends where it began
    // vibrato counts jumps per second: 10 over 0.5 seconds makes 5 steps, so raw 0.5 falls in step
    // 2. The noise holds still within a step while the decay goes on shrinking it.
    const float steps = std::max(1.0f, static_cast<float>(vibrato) * duration);
    const int step = static_cast<int>(raw * steps);
    const float decay = fadeOut ? 1.0f - raw : 1.0f;
    return glm::vec3(Noise(seed, step, 0), Noise(seed, step, 1), Noise(seed, step, 2)) * strength * decay;
}

using VecGet = std::function<glm::vec3()>;
using VecSet = std::function<void(glm::vec3)>;

// get runs at startup and not here, so a tween waiting in a sequence starts from the value its
// target has by then.
TweenRef VectorTween(Object* target, VecGet get, VecSet set, glm::vec3 to, float duration)
{
    auto t = Make(target, duration);
    auto start = std::make_shared<glm::vec3>();
    t->startup = [get = std::move(get), start] { *start = get(); };
    // The test is for exactly 1 because Back and Elastic eases may pass 1 on the way, and those
    // values must overshoot the end instead of snapping to it.
    t->apply = [set = std::move(set), start, to](float e, float) {
        set(e == 1.0f ? to : *start + (to - *start) * e); // the end exactly
    };
    return t;
}

// Adds an offset to the start value and is driven by raw progress, so SetEase has no effect on it.
// The offset must be zero at raw 1 for the target to return to its start.
TweenRef OffsetTween(Object* target, VecGet get, VecSet set, float duration, std::function<glm::vec3(float raw)> offset)
{
    auto t = Make(target, duration);
    t->useEase = false;
    auto start = std::make_shared<glm::vec3>();
    t->startup = [get = std::move(get), start] { *start = get(); };
    t->apply = [set = std::move(set), start, offset = std::move(offset)](float, float raw) { set(*start + offset(raw)); };
    return t;
}

} // namespace

SequenceRef Tweens::NewSequence()
{
    auto s = std::make_shared<Sequence>();
    if (Scene* scene = Scene::Active()) scene->Tweens().Add(s);
    return s;
}

// Works in world space: the end point stays put even if the parent moves meanwhile, unlike
// MoveLocal, which travels with the parent.
TweenRef Tweens::Move(Transform* tr, glm::vec3 to, float duration)
{
    return VectorTween(
        tr->gameObject(), [tr] { return tr->position(); }, [tr](glm::vec3 v) { tr->SetPosition(v); }, to, duration);
}

TweenRef Tweens::MoveLocal(Transform* tr, glm::vec3 to, float duration)
{
    return VectorTween(
        tr->gameObject(), [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, to, duration);
}

TweenRef Tweens::Rotate(Transform* tr, glm::vec3 toEuler, float duration)
{
    auto t = Make(tr->gameObject(), duration);
    auto start = std::make_shared<glm::quat>();
    const glm::quat end = EulerToQuat(toEuler);
    t->startup = [tr, start] { *start = tr->rotation(); };
    // slerp takes the shorter arc between the two rotations, so full extra turns in toEuler are
    // lost; RotateAdd keeps them.
    t->apply = [tr, start, end](float e, float) { tr->SetRotation(e == 1.0f ? end : glm::slerp(*start, end, e)); };
    return t;
}

TweenRef Tweens::RotateLocal(Transform* tr, glm::vec3 toEuler, float duration)
{
    auto t = Make(tr->gameObject(), duration);
    auto start = std::make_shared<glm::quat>();
    const glm::quat end = EulerToQuat(toEuler);
    t->startup = [tr, start] { *start = tr->localRotation; };
    t->apply = [tr, start, end](float e, float) { tr->localRotation = e == 1.0f ? end : glm::slerp(*start, end, e); };
    return t;
}

TweenRef Tweens::RotateAdd(Transform* tr, glm::vec3 byEuler, float duration)
{
    auto t = Make(tr->gameObject(), duration);
    auto start = std::make_shared<glm::quat>();
    t->startup = [tr, start] { *start = tr->localRotation; };
    // The angles are scaled before they become a quaternion, so turns beyond a full circle
    // survive: a byEuler.y of 720 is applied as 360 at e = 0.5. Multiplying on the right turns
    // about the object's own axes.
    t->apply = [tr, start, byEuler](float e, float) { tr->localRotation = glm::normalize(*start * EulerToQuat(byEuler * e)); };
    return t;
}

TweenRef Tweens::Scale(Transform* tr, glm::vec3 to, float duration)
{
    return VectorTween(
        tr->gameObject(), [tr] { return tr->localScale; }, [tr](glm::vec3 v) { tr->localScale = v; }, to, duration);
}

TweenRef Tweens::PunchPosition(Transform* tr, glm::vec3 punch, float duration, int vibrato, float elasticity)
{
    return OffsetTween(
        tr->gameObject(), [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, duration,
        [=](float raw) { return PunchOffset(punch, raw, vibrato, elasticity); });
}

TweenRef Tweens::PunchScale(Transform* tr, glm::vec3 punch, float duration, int vibrato, float elasticity)
{
    return OffsetTween(
        tr->gameObject(), [tr] { return tr->localScale; }, [tr](glm::vec3 v) { tr->localScale = v; }, duration,
        [=](float raw) { return PunchOffset(punch, raw, vibrato, elasticity); });
}

// The offset is used as Euler angles on top of the starting local rotation, since quaternions
// cannot go through OffsetTween's vector addition.
TweenRef Tweens::PunchRotation(Transform* tr, glm::vec3 punch, float duration, int vibrato, float elasticity)
{
    auto t = Make(tr->gameObject(), duration);
    t->useEase = false;
    auto start = std::make_shared<glm::quat>();
    t->startup = [tr, start] { *start = tr->localRotation; };
    t->apply = [=](float, float raw) {
        tr->localRotation = glm::normalize(*start * EulerToQuat(PunchOffset(punch, raw, vibrato, elasticity)));
    };
    return t;
}

TweenRef Tweens::ShakePosition(Transform* tr, float duration, glm::vec3 strength, int vibrato)
{
    // The seed is taken once per tween, so a loop or restart repeats the same shake.
    const uint32_t seed = NextShakeSeed();
    return OffsetTween(
        tr->gameObject(), [tr] { return tr->localPosition; }, [tr](glm::vec3 v) { tr->localPosition = v; }, duration,
        [=](float raw) { return ShakeOffset(seed, strength, raw, duration, vibrato); });
}

TweenRef Tweens::ShakeScale(Transform* tr, float duration, glm::vec3 strength, int vibrato)
{
    const uint32_t seed = NextShakeSeed();
    return OffsetTween(
        tr->gameObject(), [tr] { return tr->localScale; }, [tr](glm::vec3 v) { tr->localScale = v; }, duration,
        [=](float raw) { return ShakeOffset(seed, strength, raw, duration, vibrato); });
}

TweenRef Tweens::ShakeRotation(Transform* tr, float duration, glm::vec3 strength, int vibrato, bool fadeOut)
{
    auto t = Make(tr->gameObject(), duration);
    t->useEase = false;
    const uint32_t seed = NextShakeSeed();
    auto start = std::make_shared<glm::quat>();
    t->startup = [tr, start] { *start = tr->localRotation; };
    t->apply = [=](float, float raw) {
        tr->localRotation = glm::normalize(*start * EulerToQuat(ShakeOffset(seed, strength, raw, duration, vibrato, fadeOut)));
    };
    return t;
}

TweenRef Tweens::Path(Transform* tr, std::vector<glm::vec3> points, float duration, bool local)
{
    auto t = Make(tr->gameObject(), duration);
    auto path = std::make_shared<std::vector<glm::vec3>>();
    auto lengths = std::make_shared<std::vector<float>>();
    t->startup = [tr, path, lengths, points = std::move(points), local] {
        // Rebuilt from scratch, so running startup again leaves no old points behind. The current
        // position becomes point 0.
        path->clear();
        path->push_back(local ? tr->localPosition : tr->position());
        path->insert(path->end(), points.begin(), points.end());
        lengths->assign(1, 0.0f);
        // lengths[i] is the distance travelled on reaching point i. Segments of 3 and 4 give 0, 3,
        // 7.
        for (size_t i = 1; i < path->size(); ++i) lengths->push_back(lengths->back() + glm::length((*path)[i] - (*path)[i - 1]));
    };
    t->apply = [tr, path, lengths, local](float e, float) {
        if (path->empty()) return;
        // An ease that overshoots is held at the last point, as there is no segment beyond it.
        if (e >= 1.0f) {
            if (local) tr->localPosition = path->back();
            else tr->SetPosition(path->back());
            return;
        }
        // Distance grows in proportion to e, so the speed is constant only with Linear ease.
        const float target = lengths->back() * e;
        // Finds the segment holding the target distance. With lengths 0, 3, 7 and e = 0.5 the
        // target is 3.5, so i becomes 2 and f is 0.5 / 4 = 0.125. Stopping at the last index keeps
        // rounding from running past the end.
        size_t i = 1;
        while (i < path->size() - 1 && (*lengths)[i] < target) ++i;
        glm::vec3 p = path->back();
        // With no points given the path holds only the start, and lengths[1] does not exist.
        if (path->size() > 1) {
            const float seg = (*lengths)[i] - (*lengths)[i - 1];
            // Repeated points make a segment of length 0, which would divide by zero. The clamp
            // holds an ease that dips below 0 at the first point.
            const float f = seg > 0 ? std::clamp((target - (*lengths)[i - 1]) / seg, 0.0f, 1.0f) : 1.0f;
            p = (*path)[i - 1] + ((*path)[i] - (*path)[i - 1]) * f;
        }
        if (local) tr->localPosition = p;
        else tr->SetPosition(p);
    };
    return t;
}

namespace {
template <class R>
TweenRef ColorTween(R* r, Color to, float duration, bool alphaOnly)
{
    // The target is the renderer itself, whereas the transform tweens use the game object; killing
    // by target must pass the matching one.
    auto t = Make(r, duration);
    auto start = std::make_shared<Color>();
    t->startup = [r, start] { *start = r->color; };
    t->apply = [r, start, to, alphaOnly](float e, float) {
        const Color c = e == 1.0f ? to : Color::Lerp(*start, to, e);
        // Writing only alpha leaves red, green and blue free for other code to change during a
        // fade.
        if (alphaOnly) r->color.a = c.a;
        else r->color = c;
    };
    return t;
}
} // namespace

TweenRef Tweens::ColorTo(SpriteRenderer* r, Color to, float duration)
{
    return ColorTween(r, to, duration, false);
}
TweenRef Tweens::Fade(SpriteRenderer* r, float alpha, float duration)
{
    // The red, green and blue copied here are never written back; only the alpha of this end
    // colour counts.
    return ColorTween(r, r->color.WithAlpha(alpha), duration, true);
}
TweenRef Tweens::ColorTo(TextRenderer* r, Color to, float duration)
{
    return ColorTween(r, to, duration, false);
}
TweenRef Tweens::Fade(TextRenderer* r, float alpha, float duration)
{
    return ColorTween(r, r->color.WithAlpha(alpha), duration, true);
}

TweenRef Tweens::Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration)
{
    auto t = Make(target, duration);
    auto start = std::make_shared<float>();
    t->startup = [get = std::move(get), start] { *start = get(); };
    t->apply = [set = std::move(set), start, to](float e, float) { set(e == 1.0f ? to : *start + (to - *start) * e); };
    return t;
}

TweenRef Tweens::Vector(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
                        float duration)
{
    return VectorTween(target, std::move(get), std::move(set), to, duration);
}

TweenRef Tweens::Interval(float duration)
{
    // With no target and no closures it changes nothing and only takes up time.
    return Make(nullptr, duration);
}
