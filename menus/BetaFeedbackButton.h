#pragma once
// Opens the beta feedback page in the system browser. The address is a preference
// ("BETA_FEEDBACK_URL"), so a build for testers can point it elsewhere; only http and https
// addresses are ever opened.
#include "engine/Component.h"

#include <string>

class BetaFeedbackButton : public Component {
public:
    static constexpr const char* PREF_BETA_FEEDBACK_URL = "BETA_FEEDBACK_URL";
    static constexpr const char* DefaultUrl = "https://clawbrook.example/beta-feedback";

    [[nodiscard]] static std::string Url();
    void OnPointerClick() override;
};
