/*
 * Checks the form's fields, asks the backend to add the credentials and logs the answer; closing
 * just hides the form.
 */
#include "online/services/RegistrationManager.h"

#include "engine/Log.h"
#include "online/services/BackendClient.h"

void RegistrationManager::RegisterClicked()
{
    if (!Password || Password->text.empty() || !Email || Email->text.empty()) {
        Log::Error("!!! Error Registering FB !!!");
        return;
    }
    BackendClient* client = BackendClient::Current();
    if (!client) return;
    // The user name may stay empty; the callbacks capture nothing, so they can run after the form
    // is gone.
    client->AddUsernamePassword(
        UserName ? UserName->text : std::string(), Email->text, Password->text,
        [](const std::string& username) { Log::Info("OnAddUsernamePasswordResult.Username => " + username); },
        [](const BackendError& e) { Log::Error("OnAddUsernamePasswordError.ErrorMeesage" + e.ErrorMessage); });
}

void RegistrationManager::CloseRegistration()
{
    gameObject()->SetActive(false);
}
