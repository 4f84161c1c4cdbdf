#pragma once
// A component that is enabled while the phase machine is inside some phases: its enable
// operation runs on entering each of them and its disable operation on leaving it. Opened on the
// component's first frame, closed when it is destroyed; with no phase machine in the scene it
// stays closed. The hand drag, the attack drag and the attack arrow each keep one.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Ref.h"
#include "flow/BoardManager.h"

class PhaseWindow {
public:
    template <class T>
    void Open(T* target, std::initializer_list<GamePhases> phases, void (T::*enable)(), void (T::*disable)())
    {
        BoardManager* machine = BoardManager::instance;
        if (!machine || !target || close) return;
        const std::vector<GamePhases> inside(phases);
        for (GamePhases phase : inside) {
            if (GamePhaseEvent* enter = machine->EnterEvent(phase)) enter->Subscribe(target, enable);
            if (GamePhaseEvent* exit = machine->ExitEvent(phase)) exit->Subscribe(target, disable);
        }
        Ref<BoardManager> held(machine);
        close = [held, target, inside, enable, disable] {
            BoardManager* m = held.Get();
            if (!m) return;
            for (GamePhases phase : inside) {
                if (GamePhaseEvent* enter = m->EnterEvent(phase)) enter->Unsubscribe(target, enable);
                if (GamePhaseEvent* exit = m->ExitEvent(phase)) exit->Unsubscribe(target, disable);
            }
        };
    }

    void Close()
    {
        if (!close) return;
        const std::function<void()> unsubscribe = std::move(close);
        close = nullptr;
        unsubscribe();
    }

    [[nodiscard]] bool IsOpen() const { return static_cast<bool>(close); }

private:
    std::function<void()> close; // unsubscribes everything Open subscribed
};
