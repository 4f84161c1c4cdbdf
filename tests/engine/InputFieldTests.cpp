/*
 * Tests text entry at two levels: edits made directly on a lone field, and keys and text sent
 * through the scene's input to a focused field beside a submit button. Input is queued between
 * frames and takes effect when a frame runs, in the order it was sent. The button's listener
 * copies the field's text at the moment of the click, which shows whether the edits were finished
 * by then.
 */
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/UIButton.h"
#include "engine/UIInputField.h"
#include "engine/UIRect.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// a field and a submit button on a canvas; the button records the text it saw when clicked
struct FormWorld {
    HeadlessWorld w;
    UIInputField* field = nullptr;
    std::vector<std::string> submitted;

    // In canvas units the field reaches 40 above and below the centre and the button spans -240 to
    // -160, so they do not overlap. The closing frame lets the new components settle before a test
    // sends input.
    FormWorld()
    {
        Screen::SetSize(1280, 720);
        auto* canvas = w.scene().CreateObject("Canvas")->AddComponent<Canvas>();
        canvas->anchor = {0.5f, 0.5f};
        GameObject* f = w.scene().CreateObject("Field", canvas->transform());
        f->AddComponent<UIRect>()->size = {400.0f, 80.0f};
        field = f->AddComponent<UIInputField>();
        field->characterLimit = 8;
        GameObject* b = w.scene().CreateObject("Join", canvas->transform());
        b->transform()->localPosition = {0.0f, -200.0f, 0.0f};
        auto* area = b->AddComponent<UIRect>();
        area->size = {200.0f, 80.0f};
        area->submitTarget = true;
        // The listener holds this object's address, so a FormWorld must stay where it was built
        // and not be copied or moved.
        b->AddComponent<UIButton>()->OnClick.AddListener([this] { submitted.push_back(field->text); });
        w.Frame();
    }
    Input& in() { return w.scene().Pointer(); }
};

} // namespace

TEST(UIInputField, EditsFollowTheirRules)
{
    struct Case {
        const char* what;
        std::string start;
        std::function<void(UIInputField&)> edit;
        std::string expected;
    };
    // The limit of 8 counts characters, not bytes. "alpha" has 5, so 3 characters of "-rat-42" fit
    // and give "alpha-ra". In the last case 7 digits and one four-byte character make 8, so the x
    // is dropped although the text is 11 bytes long.
    const std::vector<Case> cases{
        {"typed text is appended as typed", "ab", [](UIInputField& f) { f.Type("C-d 1"); }, "abC-d 1"},
        {"the limit counts characters and cuts a long paste", "alpha", [](UIInputField& f) { f.Paste("-rat-42"); }, "alpha-ra"},
        {"a full field takes nothing more", "12345678", [](UIInputField& f) { f.Type("9"); }, "12345678"},
        {"backspace removes a whole two-byte character", "ca\xC3\xA9", [](UIInputField& f) { f.Backspace(); }, "ca"},
        {"backspace on an empty field does nothing", "", [](UIInputField& f) { f.Backspace(); }, ""},
        {"a pasted line break and tab are dropped", "", [](UIInputField& f) { f.Paste("alpha\t-rat\r\n"); }, "alpha-ra"},
        {"a broken byte sequence is dropped", "", [](UIInputField& f) { f.Type("a\xC3(b\xFF"); }, "a(b"},
        {"a four-byte character counts as one", "1234567", [](UIInputField& f) { f.Type("\xF0\x9F\x90\xB1x"); },
         "1234567\xF0\x9F\x90\xB1"},
    };
    for (const Case& c : cases) {
        // The field belongs to no object and never sees a frame, so these edits depend on its text
        // and limit alone.
        UIInputField f;
        f.characterLimit = 8;
        f.text = c.start;
        c.edit(f);
        EXPECT_EQ(f.text, c.expected) << c.what;
    }
}

TEST(UIInputField, TypingReachesTheFocusedFieldInOrderAndEnterSubmitsWhatWasTyped)
{
    FormWorld form;
    form.in().TextInput("lost"); // nothing holds the keyboard yet
    form.w.Frame();
    EXPECT_EQ(form.field->text, "");

    form.field->ActivateInputField();
    Input::SetClipboardText("rat\n");
    // Order matters: "al" loses its l before "pha " arrives, giving "apha ". Applying all the text
    // first and the key afterwards would give "alpha" instead.
    form.in().TextInput("al");
    form.in().KeyDown(KeyCode::Backspace);
    form.in().TextInput("pha ");
    form.in().KeyDown(KeyCode::Space); // typed as a character, so it must not click the button
    form.w.Frame();
    EXPECT_EQ(form.field->text, "apha ");
    EXPECT_TRUE(form.submitted.empty());

    // Backspace takes the trailing space, then the paste adds "rat" without its line break:
    // "apharat", 7 characters and so within the limit.
    form.in().KeyDown(KeyCode::Backspace);
    form.in().KeyDown(KeyCode::Paste);
    form.in().KeyDown(KeyCode::Return); // the same frame: the join sees the finished text
    form.w.Frame();
    EXPECT_EQ(form.submitted, std::vector<std::string>{"apharat"});

    // a press elsewhere takes the keyboard away
    form.in().PointerDown({5.0f, 5.0f});
    // This point is near the screen's corner, clear of both the field and the button, so nothing
    // is submitted and the field just loses focus.
    form.in().PointerUp({5.0f, 5.0f});
    form.w.Frame();
    EXPECT_FALSE(form.field->isFocused());
    form.in().TextInput("x");
    form.w.Frame();
    EXPECT_EQ(form.field->text, "apharat");
}
