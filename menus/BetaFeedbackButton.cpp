/*
 * Each click looks the address up in the preferences again and hands it to Application::OpenURL.
 */
#include "menus/BetaFeedbackButton.h"

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

std::string BetaFeedbackButton::Url()
{
    return PlayerPrefs::GetString(PREF_BETA_FEEDBACK_URL, DefaultUrl);
}

void BetaFeedbackButton::OnPointerClick()
{
    Application::OpenURL(Url());
}
