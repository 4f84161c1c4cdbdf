/*
 * Most overrides hand their own name to Note, which appends one line to the component's own list
 * and, when the caller supplied one, to a shared log. Update and FixedUpdate count each call but
 * write a line only while noteUpdates is set, so exact log comparisons stay short. The shared log
 * is held by plain pointer and must outlive the component, because OnDisable and OnDestroy write
 * to it too.
 */
#pragma once
// A test component that writes down which callbacks ran, in order.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* log = nullptr, std::string label = "") : out(log), label(std::move(label)) { }
    std::vector<std::string> own;
    int updates = 0, fixedUpdates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        ++updates;
        if (noteUpdates) Note("Update");
    }
    void FixedUpdate() override
    {
        ++fixedUpdates;
        if (noteUpdates) Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnMouseDown() override { Note("OnMouseDown"); }
    void OnMouseDrag() override { Note("OnMouseDrag"); }
    void OnMouseUp() override { Note("OnMouseUp"); }
    void OnMouseUpAsButton() override { Note("OnMouseUpAsButton"); }
    void OnMouseEnter() override { Note("OnMouseEnter"); }
    void OnMouseExit() override { Note("OnMouseExit"); }
    void OnPointerClick() override { Note("OnPointerClick"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }

    bool noteUpdates = false;

private:
    void Note(const std::string& what)
    {
        // With the label "face", "Awake" becomes "face.Awake"; without a label it stays "Awake".
        const std::string line = label.empty() ? what : label + "." + what;
        own.push_back(line);
        if (out) out->push_back(line);
    }
    std::vector<std::string>* out;
    std::string label;
};
