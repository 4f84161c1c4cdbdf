#pragma once
// The form that adds a user name, e-mail address and password to the device's account. Its
// buttons are wired in the scene; the form itself never opens.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/UIInputField.h"

class RegistrationManager : public Component {
public:
    Ref<UIInputField> UserName;
    Ref<UIInputField> Email;
    Ref<UIInputField> Password;
    Ref<GameObject> Register; // the form's buttons; their wiring is the scene's
    Ref<GameObject> Login;

    void RegisterClicked();
    void CloseRegistration();
};
