#pragma once
// One subscriber list of the phase machine. Subscribing appends a component's operation;
// unsubscribing removes an equal entry (same component, same operation); raising calls every
// entry in subscription order. Entries of destroyed components are skipped, so a card that goes
// without unsubscribing leaves no effect behind.
#include <memory>
#include <vector>

#include "engine/Ref.h"

class GamePhaseEvent {
public:
    template <class T>
    void Subscribe(T* target, void (T::*operation)())
    {
        if (target && operation) entries.push_back(std::make_shared<Method<T>>(target, operation));
    }

    template <class T>
    void Unsubscribe(T* target, void (T::*operation)())
    {
        const Method<T> wanted(target, operation);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->Same(wanted)) {
                entries.erase(it);
                return;
            }
        }
    }

    // A handler may subscribe or unsubscribe while the list runs; that takes effect next time.
    void Invoke() const
    {
        if (entries.empty()) return;
        const auto snapshot = entries;
        for (const auto& entry : snapshot) entry->Call();
    }

    [[nodiscard]] int Count() const { return static_cast<int>(entries.size()); }
    void Clear() { entries.clear(); }

private:
    struct Entry {
        virtual ~Entry() = default;
        virtual void Call() const = 0;
        [[nodiscard]] virtual bool Same(const Entry& other) const = 0;
    };

    template <class T>
    struct Method final : Entry {
        Method(T* t, void (T::*op)()) : target(t), raw(t), operation(op) { }
        void Call() const override
        {
            if (T* t = target.Get()) (t->*operation)();
        }
        [[nodiscard]] bool Same(const Entry& other) const override
        {
            const auto* o = dynamic_cast<const Method*>(&other);
            return o && o->raw == raw && o->operation == operation;
        }
        Ref<T> target;
        const T* raw; // identity only, never followed
        void (T::*operation)();
    };

    std::vector<std::shared_ptr<const Entry>> entries;
};
