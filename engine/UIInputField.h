#pragma once
// A text input field of the interface. A click on its area (or ActivateInputField) gives it the
// keyboard; typed text, Backspace and Paste then edit it, in the order they arrived, before the
// frame's Return clicks the panel's submit button. While it holds the keyboard, Space is a
// character, not a click. A window feeds typing from the system's text input events; tests and
// headless drivers feed the same through Input::TextInput.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/UIButton.h"

class TextRenderer;

class UIInputField : public Component {
public:
    std::string text;
    int characterLimit = 0;          // characters (not bytes) kept at most; 0 = no limit
    std::string placeholder;         // shown greyed while the text is empty
    Ref<TextRenderer> textComponent; // where the text is shown
    UIEvent<const std::string&> onValueChanged;

    // keyboard focus
    void ActivateInputField();
    void DeactivateInputField();
    [[nodiscard]] bool isFocused() const;

    // editing (Input calls these for the focused field; a test may call them directly)
    void Type(std::string_view utf8);  // appends its printable characters, up to the limit
    void Paste(std::string_view utf8); // the same; line breaks and tabs are dropped
    void Backspace();                  // removes the last character

    // The printable characters of a UTF-8 text: control characters and broken sequences are dropped.
    [[nodiscard]] static std::string Printable(std::string_view utf8);
    [[nodiscard]] static size_t CharacterCount(std::string_view utf8);

    void OnPointerClick() override { ActivateInputField(); }
    void OnDisable() override { DeactivateInputField(); }
    void LateUpdate() override;

private:
    void Changed();
};
