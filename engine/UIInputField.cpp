/*
 * Edits a UTF-8 string by whole characters and draws it with a caret through a TextRenderer. Type
 * and Paste filter their input through Printable, and each edit that alters the text ends in
 * Changed, which tells the listeners. Focus is kept by the scene's pointer and not here, so
 * isFocused asks it each time.
 */
#include "engine/UIInputField.h"

#include <cmath>
#include <cstdint>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/Time.h"

namespace {
// length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot start one
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
} // namespace

std::string UIInputField::Printable(std::string_view utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t n = SequenceLength(lead);
        bool whole = n != 0 && i + n <= utf8.size();
        // Each following byte must have the form 10xxxxxx; the length test before it keeps the
        // reads inside the input.
        for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            // Skips one byte only, so a good character right after a broken one is still found.
            ++i;
            continue;
        }
        if (n > 1 || (lead >= 0x20 && lead != 0x7F)) out.append(utf8.substr(i, n));
        i += n;
    }
    return out;
}

size_t UIInputField::CharacterCount(std::string_view utf8)
{
    // Each character has exactly one byte that is not a continuation byte, so counting those
    // counts characters.
    size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void UIInputField::Type(std::string_view utf8)
{
    const std::string add = Printable(utf8);
    const size_t have = CharacterCount(text);
    // With a limit of 5 and 3 characters present, typing 4 more appends the first 2. Text already
    // over the limit is not cut.
    const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    size_t end = 0;
    for (size_t count = have; end < add.size() && count < limit; ++count)
        end += SequenceLength(static_cast<unsigned char>(add[end]));
    if (end == 0) return;
    text.append(add, 0, end);
    Changed();
}

void UIInputField::Paste(std::string_view utf8)
{
    // a copied code often carries its line break; it must not end up in the field
    Type(utf8);
}

void UIInputField::Backspace()
{
    if (text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a two-byte letter goes as a whole.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    Changed();
}

void UIInputField::Changed()
{
    onValueChanged.Invoke(text);
}

void UIInputField::ActivateInputField()
{
    if (Scene* s = scene()) s->Pointer().Focus(gameObject());
}

void UIInputField::DeactivateInputField()
{
    // The focus test keeps a field that is being disabled from taking the keyboard away from
    // another one.
    if (Scene* s = scene(); s && isFocused()) s->Pointer().Focus(nullptr);
}

bool UIInputField::isFocused() const
{
    Scene* s = scene();
    return s && s->Pointer().TextFocus() == gameObject();
}

void UIInputField::LateUpdate()
{
    TextRenderer* shown = textComponent.Get();
    if (!shown) return;
    // the caret blinks twice a second while the field holds the keyboard
    const bool caret = isFocused() && std::fmod(Time::time(), 1.0) < 0.5;
    if (text.empty() && !isFocused()) {
        shown->text = placeholder;
        shown->color = Color::RGB(150, 124, 104);
    } else {
        shown->text = text + (caret ? "|" : " ");
        shown->color = Color::RGB(74, 44, 34);
    }
}
