/*
 * Queues pointer, key and text input as it arrives and turns it into component callbacks once per
 * frame in ProcessFrame. A frame applies text edits first, then the submit keys, then the pointer
 * events in order, then drag and hover. The static queries read the state this leaves in the
 * active scene's Input. The pressed, hovered and focused objects are remembered between frames,
 * and Forget drops them when an object is destroyed.
 */
#include "engine/Input.h"

#include "engine/BoxCollider.h"
#include "engine/CallbackGuard.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UIInputField.h"
#include "engine/UIRect.h"

void Input::PointerDown(glm::vec2 s)
{
    events.push_back({Kind::Down, s});
}
void Input::PointerMove(glm::vec2 s)
{
    events.push_back({Kind::Move, s});
}
void Input::PointerUp(glm::vec2 s)
{
    events.push_back({Kind::Up, s});
}

void Input::KeyDown(KeyCode key)
{
    keyEvents.push_back(key);
    // These two also join typed text in one queue, so typing "ab", Backspace, "c" reaches the
    // field in that order and leaves "ac".
    if (key == KeyCode::Backspace || key == KeyCode::Paste) edits.push_back({key, {}});
}

void Input::TextInput(const std::string& utf8)
{
    edits.push_back({KeyCode::Space, utf8});
}

void Input::Focus(GameObject* field)
{
    focus = field;
}

namespace {
std::string headlessClipboard;
std::function<std::string()>& ClipboardReader()
{
    static std::function<std::string()> reader;
    return reader;
}
} // namespace

void Input::SetClipboardReader(std::function<std::string()> reader)
{
    ClipboardReader() = std::move(reader);
}

void Input::SetClipboardText(const std::string& text)
{
    headlessClipboard = text;
}

std::string Input::ClipboardText()
{
    // An installed reader wins over the text kept by SetClipboardText.
    return ClipboardReader() ? ClipboardReader()() : headlessClipboard;
}

void Input::ApplyEdits()
{
    std::vector<Edit> batch;
    // Emptied before the focus check, so text typed while no field can take it is dropped and does
    // not turn up in a field focused later.
    batch.swap(edits);
    GameObject* o = focus.Get();
    UIInputField* field = o && o->activeInHierarchy() ? o->GetComponent<UIInputField>() : nullptr;
    if (!field || !field->isActiveAndEnabled()) return;
    for (const Edit& e : batch) {
        if (e.key == KeyCode::Backspace) field->Backspace();
        else if (e.key == KeyCode::Paste) field->Paste(ClipboardText());
        else field->Type(e.text);
    }
}

bool Input::GetKeyDown(KeyCode key)
{
    Scene* s = Scene::Active();
    // A key is the bit at its enum value: Space is 2, so its mask is 1 << 2 = 4.
    return s && (s->Pointer().keysDown & (1u << static_cast<uint32_t>(key))) != 0;
}

void Input::UseKey(KeyCode key)
{
    if (Scene* s = Scene::Active()) s->Pointer().keysDown &= ~(1u << static_cast<uint32_t>(key));
}

void Input::Submit()
{
    UIRect* best = nullptr;
    // On equal order the later element in the list wins, the same tie rule as in HitAt.
    for (UIRect* ui : scene.AllUIRects())
        if (!ui->IsDestroyed() && ui->submitTarget && ui->isActiveAndEnabled() && (!best || ui->order >= best->order)) best = ui;
    if (best) Send(best->gameObject(), [](Component* c) { c->OnPointerClick(); });
}

glm::vec2 Input::mousePosition()
{
    Scene* s = Scene::Active();
    return s ? s->Pointer().position : glm::vec2(0.0f);
}

bool Input::GetMouseButton(int button)
{
    Scene* s = Scene::Active();
    return button == 0 && s && s->Pointer().held;
}
bool Input::GetMouseButtonDown(int button)
{
    Scene* s = Scene::Active();
    return button == 0 && s && s->Pointer().downThisFrame;
}
bool Input::GetMouseButtonUp(int button)
{
    Scene* s = Scene::Active();
    return button == 0 && s && s->Pointer().upThisFrame;
}

GameObject* Input::HitAt(glm::vec2 at, bool* isInterface) const
{
    if (isInterface) *isInterface = false;
    UIRect* best = nullptr;
    for (UIRect* ui : scene.AllUIRects()) {
        if (ui->IsDestroyed() || !ui->raycastTarget || !ui->isActiveAndEnabled() || !ui->Contains(at)) continue;
        if (!best || ui->order >= best->order) best = ui;
    }
    if (best) {
        if (isInterface) *isInterface = true;
        return best->gameObject();
    }
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(at), hit, cam->farClipPlane)) return hit.collider->gameObject();
    return nullptr;
}

void Input::Send(GameObject* o, void (*call)(Component*))
{
    if (!o || o->IsDestroyed()) return;
    // Pointer messages reach every component of the object, enabled or not: each handler
    // decides for itself whether it is listening.
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->Components()))
        if (!c->IsDestroyed()) GuardedCall(c.get(), "pointer", [&] { call(c.get()); });
}

void Input::ProcessFrame()
{
    downThisFrame = upThisFrame = false;
    keysDown = 0;
    // Return and Space together give 2 | 4 = 6. If a field has the focus, the Space bit is taken
    // out below, leaving 2, and Submit still runs for Return after the edits are in.
    for (KeyCode key : keyEvents) keysDown |= 1u << static_cast<uint32_t>(key);
    keyEvents.clear();
    ApplyEdits();
    // a field holding the keyboard took Space as a character
    if (TextFocus()) keysDown &= ~(1u << static_cast<uint32_t>(KeyCode::Space));
    if ((keysDown & ((1u << static_cast<uint32_t>(KeyCode::Return)) | (1u << static_cast<uint32_t>(KeyCode::Space)))) != 0)
        Submit();
    std::vector<Event> batch;
    // Swapped out so that events queued by a callback wait for the next frame and do not grow the
    // list being walked.
    batch.swap(events);
    for (const Event& e : batch) {
        position = e.at;
        // A second press while one is held only updates the position, as does a release with
        // nothing held.
        if (e.kind == Kind::Down && !held) {
            held = true;
            downThisFrame = true;
            bool ui = false;
            GameObject* o = HitAt(e.at, &ui);
            // a press elsewhere takes the keyboard from the field; a press on a field gives it
            if (!o || !o->GetComponent<UIInputField>()) focus = nullptr;
            pressed = o;
            pressedInterface = ui;
            if (ui) Send(o, [](Component* c) { c->OnPointerDown(); });
            else Send(o, [](Component* c) { c->OnMouseDown(); });
        } else if (e.kind == Kind::Up && held) {
            held = false;
            upThisFrame = true;
            // The release goes to the object that took the press, wherever the pointer is now; the
            // click follows only if that object is also what the pointer hits at the release
            // point.
            GameObject* o = pressed.Get();
            bool ui = false;
            GameObject* under = HitAt(e.at, &ui);
            if (o && pressedInterface) {
                Send(o, [](Component* c) { c->OnPointerUp(); });
                if (under == o) Send(o, [](Component* c) { c->OnPointerClick(); });
            } else if (o) {
                Send(o, [](Component* c) { c->OnMouseUp(); });
                if (under == o) Send(o, [](Component* c) { c->OnMouseUpAsButton(); });
            }
            pressed = nullptr;
        }
    }
    // Sent once per frame while held, whether or not the pointer moved, and only for presses that
    // landed on a collider. A press and release within one frame sends no drag.
    if (held && !pressedInterface) {
        if (GameObject* o = pressed.Get()) Send(o, [](Component* c) { c->OnMouseDrag(); });
    }
    if (!batch.empty()) {
        // hover follows the pointer only when it moved, so a still pointer costs nothing; an
        // interface element hides what is behind it
        GameObject* under = HitAt(position);
        GameObject* before = hover.Get();
        if (under != before) {
            if (before) Send(before, [](Component* c) { c->OnMouseExit(); });
            if (under) Send(under, [](Component* c) { c->OnMouseEnter(); });
            hover = under;
        }
    }
}

void Input::Forget(GameObject* destroyed)
{
    if (pressed.Is(destroyed)) pressed = nullptr;
    if (hover.Is(destroyed)) hover = nullptr;
    if (focus.Is(destroyed)) focus = nullptr;
}
