/*
 * Attaches components that override frame hooks in different ways, runs a fixed stretch of time
 * and compares call counts. Each component writes through a pointer to a Counts owned by the test,
 * so the results can be read without going back to the component.
 */
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

struct Counts {
    int update = 0, late = 0, fixed = 0;
};

class Counting : public Component {
public:
    // Must be set before the first frame that runs a hook, since the hooks use it unchecked.
    Counts* counts = nullptr;
    void Update() override { ++counts->update; }
    void LateUpdate() override { ++counts->late; }
    void FixedUpdate() override { ++counts->fixed; }
};

class InheritsCounting : public Counting { }; // declares nothing itself

class PrivatelyCounting : public Component {
public:
    Counts* counts = nullptr;

private:
    // Private here, yet still callable through the base class, because access is checked against
    // the type the call is made through.
    void Update() override { ++counts->update; }
};

class CountingInstance : public SingleInstance<CountingInstance> {
public:
    Counts* counts = nullptr;
    void Awake() override { ClaimInstance(); }
    void FixedUpdate() override { ++counts->fixed; }
};

} // namespace

TEST(FrameHooks, EveryOverriddenHookRunsHoweverItIsDeclared)
{
    HeadlessWorld w;
    Counts own, inherited, hidden, single;
    w.scene().CreateObject("own")->AddComponent<Counting>()->counts = &own;
    w.scene().CreateObject("inherited")->AddComponent<InheritsCounting>()->counts = &inherited;
    w.scene().CreateObject("hidden")->AddComponent<PrivatelyCounting>()->counts = &hidden;
    w.scene().CreateObject("single")->AddComponent<CountingInstance>()->counts = &single;
    w.scene().CreateObject("plain")->AddComponent<Component>(); // no hooks of its own
    // With 0.1 s, six frames are 1/60 s apart and five fixed steps are 0.02 s each, so the two
    // counts differ and a mixed-up hook would show.
    w.Advance(0.1);                                             // six frames, five fixed steps
    for (const Counts* c : {&own, &inherited}) {
        EXPECT_EQ(c->update, 6);
        EXPECT_EQ(c->late, 6);
        EXPECT_EQ(c->fixed, 5);
    }
    EXPECT_EQ(hidden.update, 6);
    EXPECT_EQ(single.fixed, 5);
}
