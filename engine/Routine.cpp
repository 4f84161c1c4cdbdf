/*
 * Turns each co_await into a RoutineWait stored in the awaiting routine's promise, with times and
 * frames as absolute targets that Scene::RunRoutines checks on each pass.
 */
#include "engine/Routine.h"

#include "engine/Scene.h"
#include "engine/Time.h"

bool Routine::await_suspend(Handle parent)
{
    Scene* s = Scene::Active();
    // The child runs to its first wait inside this call. Release hands its coroutine frame to the
    // scene, which destroys it when the child ends or is stopped.
    const RoutineId child = s ? s->StartChildRoutine(s->CurrentRoutine(), Release()) : 0;
    if (child == 0) return false; // ended at once: carry on without waiting
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, 0.0, {}, child};
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const
{
    h.promise().wait = RoutineWait{RoutineWait::Kind::Seconds, 0, Time::time() + seconds, {}, 0};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const
{
    h.promise().wait = RoutineWait{RoutineWait::Kind::Realtime, 0, Time::realtimeSinceStartup() + seconds, {}, 0};
}

void WaitFrames::await_suspend(Routine::Handle h) const
{
    // Awaited at frame count 10, WaitFrames{3} stores 13; zero or less counts as one frame and
    // stores 11.
    h.promise().wait = RoutineWait{RoutineWait::Kind::Frames, Time::frameCount() + (frames < 1 ? 1 : frames), 0.0, {}, 0};
}

void WaitUntil::await_suspend(Routine::Handle h) const
{
    h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, 0.0, condition, 0};
}
