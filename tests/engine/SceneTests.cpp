/*
 * Pins down the rules that game code relies on in the engine's scene: transforms, component life
 * cycle, deferred destruction, lookups, fixed steps, delayed calls, routines, single instances and
 * failure handling. The tests build a headless world, attach Recorder components that log or count
 * the callbacks they get, advance time by hand and compare. Much of it rests on one order: adding
 * a component to an active object wakes it at once, Start waits for the next frame, fixed steps
 * come before Update, and destroyed objects leave at the end of the frame.
 */
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SingleInstance.h"
#include "engine/Tween.h"
#include "tests/engine/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using ::testing::ElementsAre;

namespace {
// Rounds to three decimals so that results of rotations can be compared with whole numbers by
// plain equality.
glm::vec3 Near(glm::vec3 v)
{
    return glm::round(v * 1000.0f) / 1000.0f;
}
} // namespace

TEST(Transform, WorldPoseFollowsParentTranslationRotationAndScale)
{
    HeadlessWorld w;
    GameObject* parent = w.scene().CreateObject("parent");
    GameObject* child = w.scene().CreateObject("child", parent->transform());
    parent->transform()->localPosition = {10, 0, 0};
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->localScale = {2, 2, 2};
    child->transform()->localPosition = {1, 0, 0};
    // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), a quarter turn about
    // z makes it (0, 2, 0), and the parent's position adds 10 in x.
    EXPECT_EQ(Near(child->transform()->position()), glm::vec3(10, 2, 0));
    child->transform()->SetPosition({10, 0, 0});
    // The world point asked for is the parent's own origin, so the local position must come out as
    // zero.
    EXPECT_EQ(Near(child->transform()->localPosition), glm::vec3(0, 0, 0));
    EXPECT_EQ(Near(child->transform()->eulerAngles()), glm::vec3(0, 0, 90));
}

TEST(Transform, ReparentingKeepsTheWorldPoseWhenAsked)
{
    HeadlessWorld w;
    GameObject* a = w.scene().CreateObject("a");
    GameObject* b = w.scene().CreateObject("b");
    b->transform()->localPosition = {0, 5, 0};
    b->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* c = w.scene().CreateObject("c", a->transform());
    c->transform()->localPosition = {1, 1, 1};
    // With true the world position is kept, so the local pose is worked out anew under b, which is
    // both moved and turned.
    c->transform()->SetParent(b->transform(), true);
    EXPECT_EQ(Near(c->transform()->position()), glm::vec3(1, 1, 1));
    c->transform()->SetParent(a->transform(), false);
    // With false the local pose is kept. Since a has no offset, turn or scale, world and local
    // positions then agree.
    EXPECT_EQ(Near(c->transform()->position()), Near(c->transform()->localPosition));
    EXPECT_EQ(a->transform()->Find("c"), c->transform());
    // a parent can never become its own descendant
    a->transform()->SetParent(c->transform());
    // The request is ignored and a stays a root; accepting it would close a loop that a walk up
    // the parents could not leave.
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(Transform, AKeptWorldMatrixFollowsPoseFieldsSetDirectlyAnywhereUpTheChain)
{
    HeadlessWorld w;
    GameObject* root = w.scene().CreateObject("root");
    GameObject* mid = w.scene().CreateObject("mid", root->transform());
    GameObject* leaf = w.scene().CreateObject("leaf", mid->transform());
    leaf->transform()->localPosition = {1, 0, 0};
    // This first read gives the transform a world matrix to keep. The writes that follow go
    // straight to public fields, so a read has to notice changes by itself, at whatever level they
    // were made.
    EXPECT_EQ(Near(leaf->transform()->position()), glm::vec3(1, 0, 0));
    root->transform()->localPosition = {0, 3, 0}; // two levels up, written without a setter
    EXPECT_EQ(Near(leaf->transform()->position()), glm::vec3(1, 3, 0));
    mid->transform()->localScale = {2, 2, 2};
    EXPECT_EQ(Near(leaf->transform()->position()), glm::vec3(2, 3, 0));
    mid->transform()->localRotation = EulerToQuat({0, 0, 90});
    // The doubled offset (2, 0, 0) turns to (0, 2, 0), and root still adds 3 in y.
    EXPECT_EQ(Near(leaf->transform()->position()), glm::vec3(0, 5, 0));
    EXPECT_EQ(Near(leaf->transform()->InverseTransformPoint({0, 5, 0})), glm::vec3(0, 0, 0));
    // a new parent is noticed even when its own pose equals the old one's
    GameObject* other = w.scene().CreateObject("other");
    other->transform()->localScale = {2, 2, 2};
    other->transform()->localRotation = EulerToQuat({0, 0, 90});
    leaf->transform()->SetParent(other->transform(), false);
    // The new parent has the same scale and turn as mid but no root above it, so the 3 in y is
    // gone.
    EXPECT_EQ(Near(leaf->transform()->position()), glm::vec3(0, 2, 0));
}

TEST(Transform, EulerAnglesRoundTrip)
{
    const glm::vec3 cases[] = {{0, 0, 0}, {0, 180, 0}, {30, 45, 60}, {0, 0, 270}, {10, 350, 5}, {80, 0, 0}};
    for (glm::vec3 e : cases) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        const glm::quat q1 = EulerToQuat(e), q2 = EulerToQuat(back);
        // Rotations are compared instead of angles, because different angle triples can describe
        // one rotation. The absolute value is there because q and -q are the same rotation too.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // z first, then x, then y: a forward vector turned 90 about y points right
    EXPECT_EQ(Near(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1)), glm::vec3(1, 0, 0));
}

TEST(Lifecycle, CallbacksRunInEngineOrder)
{
    std::vector<std::string> log; // outlives the world, whose tear-down still reports
    HeadlessWorld w;
    GameObject* o = w.scene().CreateObject("o");
    auto* r = o->AddComponent<Recorder>(&log);
    // Both have run by the time AddComponent returns; Start has not.
    EXPECT_THAT(log, ElementsAre("Awake", "OnEnable"));
    r->noteUpdates = true;
    // Exactly one fixed step long, so one FixedUpdate is due, and it comes before Update.
    w.runner().Frame(0.02);
    EXPECT_THAT(log, ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update"));
    log.clear();
    o->SetActive(false);
    o->SetActive(true);
    r->SetEnabled(false);
    // Switching the object or the component takes effect at once, and coming back brings OnEnable
    // without a second Awake or Start.
    EXPECT_THAT(log, ElementsAre("OnDisable", "OnEnable", "OnDisable"));
}

TEST(Lifecycle, AFrameWithNoFixedStepDueRunsNone)
{
    std::vector<std::string> log; // outlives the world, whose tear-down still reports
    HeadlessWorld w;
    w.scene().CreateObject("o")->AddComponent<Recorder>(&log)->noteUpdates = true;
    w.runner().Frame(0.01); // no fixed step is due yet
    EXPECT_THAT(log, ElementsAre("Awake", "OnEnable", "Start", "Update"));
}

TEST(Lifecycle, InactiveObjectsAreAwokenWhenFirstActivated)
{
    std::vector<std::string> log; // outlives the world, whose tear-down still reports
    HeadlessWorld w;
    GameObject* parent = w.scene().CreateObject("parent");
    parent->SetActive(false);
    // The child itself is active, but it counts as inactive while its parent is, and so its
    // components are not woken yet.
    GameObject* child = w.scene().CreateObject("child", parent->transform());
    child->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_THAT(log, ElementsAre("Awake", "OnEnable"));
}

TEST(Lifecycle, PrefabTreeIsAwokenOnlyOnceBuilt)
{
    std::vector<std::string> log; // outlives the world, whose tear-down still reports
    HeadlessWorld w;
    bool childSeenInAwake = false;
    // Reports through a pointer because its Awake runs inside Instantiate, before the test has the
    // new object in hand.
    struct Probe : Component {
        bool* seen;
        explicit Probe(bool* s) : seen(s) { }
        void Awake() override { *seen = gameObject()->transform()->Find("face") != nullptr; }
    };
    Prefab card{"Card", [&](GameObject& root) {
                    // Added before the face exists on purpose: if components were woken as they
                    // are added, the probe would find no child. Instantiate has to run the whole
                    // builder first and wake the tree afterwards.
                    root.AddComponent<Probe>(&childSeenInAwake);
                    root.AddComponent<Recorder>(&log, "root");
                    w.scene().CreateObject("face", root.transform())->AddComponent<Recorder>(&log, "face");
                }};
    GameObject* a = w.scene().Instantiate(card);
    GameObject* b = w.scene().Instantiate(card);
    EXPECT_TRUE(childSeenInAwake);
    EXPECT_NE(a, b);
    EXPECT_NE(a->transform()->Find("face"), b->transform()->Find("face"));
    // Waking goes from parent to child, and an object finishes both Awake and OnEnable before the
    // next one begins.
    EXPECT_THAT(log,
                ElementsAre("root.Awake", "root.OnEnable", "face.Awake", "face.OnEnable", "root.Awake", "root.OnEnable",
                            "face.Awake", "face.OnEnable"));
}

TEST(Destruction, IsDeferredToTheEndOfTheFrameAndHandlesThenReadMissing)
{
    std::vector<std::string> log; // outlives the world, whose tear-down still reports
    HeadlessWorld w;
    GameObject* parent = w.scene().CreateObject("parent");
    parent->tag = "Deck";
    GameObject* child = w.scene().CreateObject("child", parent->transform());
    Recorder* rec = child->AddComponent<Recorder>(&log);
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> recRef(rec);
    w.scene().Destroy(parent);
    EXPECT_TRUE(parentRef); // still there until the frame ends
    // Lookups still return the object as well, so code running later in the same frame can meet
    // one that is already marked for destruction.
    EXPECT_EQ(w.scene().FindWithTag("Deck"), parent);
    w.Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef); // children go with their parent
    EXPECT_FALSE(recRef);
    EXPECT_EQ(recRef.Get(), nullptr);
    EXPECT_EQ(w.scene().FindWithTag("Deck"), nullptr);
    // The frame in which it was destroyed still runs in full, which is why Start appears before
    // OnDisable and OnDestroy.
    EXPECT_THAT(log, ElementsAre("Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"));
}

TEST(Destruction, DelayedDestroyWaitsItsTime)
{
    HeadlessWorld w;
    Ref<GameObject> o(w.scene().CreateObject("o"));
    w.scene().Destroy(o.Get(), 0.5f);
    // The two advances fall on either side of the delay, at 0.45 and 0.55 seconds.
    w.Advance(0.45);
    EXPECT_TRUE(o);
    w.Advance(0.1);
    EXPECT_FALSE(o);
}

TEST(Destruction, DestroyingOneComponentKeepsTheObject)
{
    HeadlessWorld w;
    GameObject* o = w.scene().CreateObject("o");
    Ref<Recorder> r(o->AddComponent<Recorder>());
    // Destroys the component alone, and like an object it is gone after the frame.
    Component::Destroy(r.Get());
    w.Frame();
    EXPECT_FALSE(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(w.scene().Find("o"), o);
}

TEST(Lookups, FindByTagSeesOnlyActiveObjects)
{
    HeadlessWorld w;
    GameObject* a = w.scene().CreateObject("a");
    GameObject* b = w.scene().CreateObject("b");
    a->tag = b->tag = "PlayerHandSlot";
    b->SetActive(false);
    // An inactive object keeps its tag but is left out of the results.
    EXPECT_EQ(w.scene().FindGameObjectsWithTag("PlayerHandSlot"), std::vector<GameObject*>{a});
    a->SetActive(false);
    EXPECT_EQ(w.scene().FindWithTag("PlayerHandSlot"), nullptr);
}

TEST(Lookups, TagLookupsFollowRetaggingAndDestructionInCreationOrder)
{
    HeadlessWorld w;
    GameObject* a = w.scene().CreateObject("a");
    GameObject* b = w.scene().CreateObject("b");
    GameObject* c = w.scene().CreateObject("c");
    c->tag = "Slot";
    a->tag = "Slot"; // tagged later, still found first: creation order, not tagging order
    EXPECT_EQ(w.scene().FindGameObjectsWithTag("Slot"), (std::vector<GameObject*>{a, c}));
    a->tag = "Other";
    b->tag = "Slot";
    EXPECT_EQ(w.scene().FindGameObjectsWithTag("Slot"), (std::vector<GameObject*>{b, c}));
    EXPECT_EQ(w.scene().FindWithTag("Other"), a);
    w.scene().Destroy(b);
    w.Frame();
    EXPECT_EQ(w.scene().FindGameObjectsWithTag("Slot"), (std::vector<GameObject*>{c}));
    c->tag = "Untagged";
    EXPECT_EQ(w.scene().FindWithTag("Slot"), nullptr);
    // "Untagged" can be looked up like another tag. By now b is destroyed and a is tagged "Other",
    // which leaves c.
    EXPECT_EQ(w.scene().FindGameObjectsWithTag("Untagged"), (std::vector<GameObject*>{c}));
    std::vector<GameObject*> seen; // inactive ones too
    a->SetActive(false);
    // Unlike the Find functions, this visits inactive objects.
    w.scene().ForEachWithTag("Other", [&](GameObject* o) { seen.push_back(o); });
    EXPECT_EQ(seen, std::vector<GameObject*>{a});
}

TEST(Lookups, GetComponentFollowsComponentsAddedAndDestroyedAfterItWasAsked)
{
    HeadlessWorld w;
    GameObject* o = w.scene().CreateObject("o");
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr); // asked before there is one
    auto* first = o->AddComponent<Recorder>();
    EXPECT_EQ(o->GetComponent<Recorder>(), first);
    auto* second = o->AddComponent<Recorder>();
    EXPECT_EQ(o->GetComponent<Recorder>(), first); // still the first in order
    // Asking for a base type also finds derived components, again in the order they were added.
    EXPECT_EQ(o->GetComponent<Component>(), first);
    Component::Destroy(first);
    w.Frame();
    // With the first one gone the answer must move on to the second, so a remembered result may
    // not outlive its component.
    EXPECT_EQ(o->GetComponent<Recorder>(), second);
    // a component destroyed with its object reads missing to the hooks of those destroyed after it
    struct Peer : Component {
        Recorder** seen;
        explicit Peer(Recorder** s) : seen(s) { }
        void OnDestroy() override { *seen = gameObject()->GetComponent<Recorder>(); }
    };
    // Starts out non-null, so the null at the end proves that the hook ran and found nothing.
    Recorder* seenByPeer = second;
    // Added after the recorder, and so destroyed after it; the order matters for what the hook
    // sees.
    o->AddComponent<Peer>(&seenByPeer);
    EXPECT_EQ(o->GetComponent<Recorder>(), second);
    w.scene().Destroy(o);
    w.Frame();
    EXPECT_EQ(seenByPeer, nullptr);
}

TEST(Lookups, MainCameraFollowsTagsActivityEnablingAndDestruction)
{
    HeadlessWorld w;
    // Tags the object before adding the camera; the tests below then change tag, activity and
    // enabling one at a time.
    const auto camera = [&](const char* name) {
        GameObject* o = w.scene().CreateObject(name);
        o->tag = "MainCamera";
        return o->AddComponent<Camera>();
    };
    Camera* a = camera("a");
    Camera* b = camera("b");
    // Both qualify, and the one created first wins.
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    a->gameObject()->SetActive(true);
    b->SetEnabled(false);
    // Here a is active again and b is disabled, so the choice returns to a.
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->tag = "Untagged";
    // Neither qualifies: a has lost its tag and b is still disabled. Null is a normal answer that
    // callers have to expect.
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
    w.scene().Destroy(b->gameObject());
    w.Frame();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* c = camera("c");
    EXPECT_EQ(Camera::main(), c);
}

TEST(Lifecycle, UpdatesFollowTheOrderComponentsWereAddedWhateverOrderTheyStartIn)
{
    std::vector<std::string> log; // outlives the world, whose tear-down still reports
    HeadlessWorld w;
    // Created first but left inactive, so its component comes first in order and yet starts
    // second.
    GameObject* waiting = w.scene().CreateObject("waiting");
    waiting->SetActive(false);
    waiting->AddComponent<Recorder>(&log, "first")->noteUpdates = true;
    w.scene().CreateObject("second")->AddComponent<Recorder>(&log, "second")->noteUpdates = true;
    w.runner().Frame(0.02);
    waiting->SetActive(true); // starts a frame later than the component added after it
    log.clear();
    w.runner().Frame(0.02);
    // Each phase goes through both components before the next phase begins. The late one gets its
    // Start ahead of the fixed step and then takes its place at the front.
    EXPECT_THAT(log, ElementsAre("first.Start", "first.FixedUpdate", "second.FixedUpdate", "first.Update", "second.Update"));
}

TEST(Destruction, ADestroyedSubtreeLeavesEveryComponentListAndTheRestKeepsRunning)
{
    HeadlessWorld w;
    auto* kept = w.scene().CreateObject("keep")->AddComponent<Recorder>();
    GameObject* gone = w.scene().CreateObject("gone");
    w.scene().CreateObject("child", gone->transform())->AddComponent<Recorder>();
    gone->AddComponent<Recorder>();
    // Counts the kept recorder and the two in the subtree about to be destroyed, hence the 2
    // subtracted below.
    const size_t before = w.scene().AllComponents().size();
    w.Frame();
    w.scene().Destroy(gone);
    w.Frame();
    EXPECT_EQ(w.scene().AllComponents().size(), before - 2);
    for (const Component* c : w.scene().AllComponents()) EXPECT_FALSE(c->IsDestroyed());
    const int updates = kept->updates;
    w.Frame();
    // Removing entries from the lists must not make the survivor miss an update or get it twice.
    EXPECT_EQ(kept->updates, updates + 1);
}

TEST(FixedStep, StepsCatchUpWithFrameTime)
{
    struct Case {
        std::vector<double> frames;
        int64_t expectedSteps;
    };
    // Steps are 0.02 seconds long. For two frames of 0.05, the first runs 2 steps and leaves 0.01,
    // and the second has 0.06 to spend and runs 3, which makes 5. The frame of 1.0 is cut to 0.333
    // and gives 16.
    const Case cases[] = {
        {{0.019}, 0},
        {{0.02}, 1},
        {{0.05}, 2},
        {{0.05, 0.05}, 5}, // the remainder of the first frame carries over
        {{1.0 / 60, 1.0 / 60, 1.0 / 60}, 2},
        {{1.0}, 16}, // a long frame is cut to a third of a second
        {std::vector<double>(600, 1.0 / 60), 500},
    };
    for (const Case& c : cases) {
        // A new world per case, so time left over from one does not count towards the next.
        HeadlessWorld w;
        Recorder* r = w.scene().CreateObject("o")->AddComponent<Recorder>();
        for (double f : c.frames) w.runner().Frame(f);
        EXPECT_EQ(w.scene().fixedStepCount(), c.expectedSteps) << c.frames.size() << " frames from " << c.frames[0];
        EXPECT_EQ(r->fixedUpdates, c.expectedSteps);
    }
}

TEST(DelayedCalls, RunAtTheirTimeAndStopWhenCancelledOrDestroyed)
{
    HeadlessWorld w;
    GameObject* o = w.scene().CreateObject("o");
    Recorder* r = o->AddComponent<Recorder>();
    // The entries tell who wrote them: plain times come from Once, times plus 100 from Tick, and
    // -1 would mean that the cancelled call ran.
    std::vector<double> at;
    r->Invoke("Once", 0.5f, [&] { at.push_back(w.Now()); });
    r->Invoke("Cancelled", 0.2f, [&] { at.push_back(-1); });
    r->InvokeRepeating("Tick", 1.0f, 1.0f, [&] { at.push_back(w.Now() + 100); });
    EXPECT_TRUE(r->IsInvoking("Cancelled"));
    r->CancelInvoke("Cancelled");
    EXPECT_FALSE(r->IsInvoking("Cancelled"));
    w.Advance(2.5);
    // Once at 0.5 and Tick at 1 and 2; the next tick would be at 3, beyond the 2.5 seconds
    // advanced.
    ASSERT_EQ(at.size(), 3u);
    // A call runs on a frame, not between frames, so its time may be off by one frame of 1/60
    // second.
    EXPECT_NEAR(at[0], 0.5, 1.0 / 60 + 1e-9);
    EXPECT_NEAR(at[1], 101.0, 1.0 / 60 + 1e-9);
    EXPECT_NEAR(at[2], 102.0, 1.0 / 60 + 1e-9);
    w.scene().Destroy(o);
    // Long enough for the ticks at 3 and 4, which must not come once the owner is destroyed.
    w.Advance(2.0);
    EXPECT_EQ(at.size(), 3u);
}

namespace {
// Counts before it waits, so the number is one ahead of the frames passed. It has no end of its
// own and stops only from outside. The counter is a pointer, so it has to outlive the routine.
Routine CountFrames(int* n)
{
    for (;;) {
        ++*n;
        co_await NextFrame();
    }
}
Routine WaitThenMark(float s, std::vector<double>* marks)
{
    co_await WaitForSeconds{s};
    marks->push_back(Time::time());
}
// Awaiting another routine holds this one until that one has finished, so the -2 marks the moment
// control comes back.
Routine Outer(std::vector<double>* marks)
{
    marks->push_back(-1);
    co_await WaitThenMark(0.25f, marks);
    marks->push_back(-2);
}
} // namespace

TEST(Routines, RunToTheFirstWaitAtOnceThenOncePerFrame)
{
    HeadlessWorld w;
    Recorder* r = w.scene().CreateObject("o")->AddComponent<Recorder>();
    int n = 0;
    r->StartCoroutine(CountFrames(&n));
    EXPECT_EQ(n, 1);
    w.Frames(3);
    // One from the start itself and one for each of the three frames.
    EXPECT_EQ(n, 4);
}

TEST(Routines, WaitSecondsAndNestedRoutines)
{
    HeadlessWorld w;
    Recorder* r = w.scene().CreateObject("o")->AddComponent<Recorder>();
    std::vector<double> marks;
    r->StartCoroutine(WaitThenMark(0.5f, &marks));
    r->StartCoroutine(Outer(&marks));
    w.Advance(1.0);
    // The -1 comes first although Outer is started second, because the other routine goes straight
    // into its wait and has marked nothing yet.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0], -1);
    EXPECT_NEAR(marks[1], 0.25, 1.0 / 60 + 1e-9);
    EXPECT_EQ(marks[2], -2);
    EXPECT_NEAR(marks[3], 0.5, 1.0 / 60 + 1e-9);
}

TEST(Routines, StopWhenTheirObjectIsDeactivatedOrDestroyed)
{
    HeadlessWorld w;
    GameObject* a = w.scene().CreateObject("a");
    GameObject* b = w.scene().CreateObject("b");
    int na = 0, nb = 0;
    a->AddComponent<Recorder>()->StartCoroutine(CountFrames(&na));
    b->AddComponent<Recorder>()->StartCoroutine(CountFrames(&nb));
    w.Frames(2);
    a->SetActive(false);
    w.scene().Destroy(b);
    w.Frames(3);
    a->SetActive(true); // a stopped routine does not come back
    w.Frames(3);
    // One at the start and two from the frames before the deactivation. The six frames after it
    // add nothing, even though the object is active again for the last three.
    EXPECT_EQ(na, 3);
    EXPECT_EQ(nb, 4); // b ran in the frame it was destroyed in
    // a routine cannot start on an inactive object
    a->SetActive(false);
    // The id 0 stands for no routine. The body does not run even up to its first wait, which the
    // unchanged count shows.
    EXPECT_EQ(a->GetComponent<Recorder>()->StartCoroutine(CountFrames(&na)), 0u);
    EXPECT_EQ(na, 3);
}

TEST(Routines, StopCoroutineFromInsideItself)
{
    HeadlessWorld w;
    Recorder* r = w.scene().CreateObject("o")->AddComponent<Recorder>();
    int n = 0;
    // A static member with parameters instead of a capturing lambda: a coroutine copies its
    // parameters into its own frame, while captures live in the lambda object and would be gone
    // once that is.
    struct Self {
        static Routine Run(Recorder* rec, int* count)
        {
            for (;;) {
                // The call returns into the body of the routine it stops, so the routine's frame
                // has to last until the next co_await. After that it is not resumed, and the count
                // stays at 3.
                if (++*count == 3) rec->StopAllCoroutines();
                co_await NextFrame();
            }
        }
    };
    r->StartCoroutine(Self::Run(r, &n));
    w.Frames(10);
    EXPECT_EQ(n, 3);
}

namespace {
class Board : public SingleInstance<Board> {
public:
    void Awake() override { ClaimInstance(); }
};

// Two single kinds sharing one behaviour, which still hears its own destruction.
class Panel : public Component {
public:
    // Optional: while it is null, destruction goes uncounted.
    int* destroyed = nullptr;
    void OnDestroy() override
    {
        if (destroyed) ++*destroyed;
    }
};
// The second argument is the base that SingleInstance builds on, so the class is also a Panel. The
// instance slot belongs to the first argument, which keeps left and right apart.
class LeftPanel : public SingleInstance<LeftPanel, Panel> {
public:
    void Awake() override { ClaimInstance(); }
};
class RightPanel : public SingleInstance<RightPanel, Panel> {
public:
    void Awake() override { ClaimInstance(); }
};
} // namespace

TEST(SingleInstance, KindsOnASharedBaseKeepSeparateSlotsAndTheBaseHearsItsDestruction)
{
    HeadlessWorld w;
    int destroyed = 0;
    GameObject* left = w.scene().CreateObject("left");
    auto* l = left->AddComponent<LeftPanel>();
    // Set on the left panel alone, which is destroyed within the test. The right one lives until
    // the world's tear-down, when this local counter no longer exists, and so must keep its null.
    l->destroyed = &destroyed;
    auto* r = w.scene().CreateObject("right")->AddComponent<RightPanel>();
    EXPECT_EQ(LeftPanel::instance, l);
    EXPECT_EQ(RightPanel::instance, r);
    Panel* asBase = left->GetComponent<Panel>();
    EXPECT_EQ(asBase, l);
    w.scene().Destroy(left);
    w.Frame();
    EXPECT_EQ(LeftPanel::instance, nullptr);
    EXPECT_EQ(RightPanel::instance, r);
    // Clearing the slot on destruction must not swallow the hook of the shared base, and the hook
    // must run once.
    EXPECT_EQ(destroyed, 1);
}

TEST(SingleInstance, ALaterInstanceDestroysItsOwnObjectAndTheSlotClearsOnDestroy)
{
    HeadlessWorld w;
    GameObject* first = w.scene().CreateObject("first");
    Board* b1 = first->AddComponent<Board>();
    Ref<GameObject> second(w.scene().CreateObject("second"));
    // Its Awake finds the slot taken, so it gives up its own object and leaves the slot as it was.
    second->AddComponent<Board>();
    EXPECT_EQ(Board::instance, b1);
    w.Frame();
    // The whole object goes, not just the component, so a single-instance component should not
    // share an object with things that must survive a duplicate.
    EXPECT_FALSE(second);
    w.scene().Destroy(first);
    w.Frame();
    EXPECT_EQ(Board::instance, nullptr);
    w.scene().CreateObject("third")->AddComponent<Board>();
    EXPECT_NE(Board::instance, nullptr);
}

TEST(Focus, ReachesActiveComponents)
{
    std::vector<std::string> log; // outlives the world, whose tear-down still reports
    HeadlessWorld w;
    w.scene().CreateObject("a")->AddComponent<Recorder>(&log, "a");
    GameObject* b = w.scene().CreateObject("b");
    b->AddComponent<Recorder>(&log, "b");
    b->SetActive(false);
    log.clear();
    w.scene().SetApplicationFocus(false);
    // The recorder on the inactive object stays silent.
    EXPECT_THAT(log, ElementsAre("a.Blur"));
}

TEST(Failures, AThrowingCallbackIsLoggedAndTheFrameGoesOn)
{
    HeadlessWorld w;
    struct Broken : Component {
        void Update() override { throw std::runtime_error("stored value names no member"); }
    };
    w.scene().CreateObject("broken")->AddComponent<Broken>();
    Recorder* healthy = w.scene().CreateObject("healthy")->AddComponent<Recorder>();
    bool tweenAfterwards = false;
    // Due at once, so the failing delayed call falls within the three frames run below.
    healthy->Invoke("Throws", 0.0f, [] { throw std::runtime_error("invoke"); });
    // The sequence after this one checks that a throwing callback does not keep later tweens from
    // running.
    Tweens::NewSequence()->InsertCallback(0.0f, [] { throw std::runtime_error("tween"); });
    Tweens::NewSequence()->InsertCallback(0.0f, [&] { tweenAfterwards = true; });
    w.Frames(3);
    // Added after the broken component, yet updated in all three frames: the exception ends that
    // one callback and not the pass.
    EXPECT_EQ(healthy->updates, 3);
    EXPECT_TRUE(tweenAfterwards);
    // The component stays enabled after a failure, so it throws and is logged again in each frame.
    EXPECT_EQ(Log::Count("Exception in broken.Update: stored value names no member"), 3);
    EXPECT_TRUE(Log::Contains("Exception in healthy.Throws: invoke", LogLevel::Error));
    // A sequence's callback is used up even when it throws, so three frames log it once.
    EXPECT_EQ(Log::Count("Exception in a tween callback: tween"), 1);
}
