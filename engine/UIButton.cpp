/*
 * Passes a pointer click on to the OnClick listeners unless the button is switched off.
 */
#include "engine/UIButton.h"

void UIButton::OnPointerClick()
{
    if (interactable && isActiveAndEnabled()) OnClick.Invoke();
}
