/*
 * Passes a press on the touch area to the campaign map. Awake climbs from this object to the icon
 * two levels up and the map one above that, so the hierarchy's depth matters.
 */
#include "story/PlayerMapIconInteract.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "rules/EnumNames.h"
#include "shell/SettingsManager.h"
#include "story/PlayerMapIconExtension.h"
#include "story/PlayerMapUIManager.h"

void PlayerMapIconInteract::Awake()
{
    Transform* parent = transform()->parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) return;
    icon = grandparent->gameObject()->GetComponent<PlayerMapIconExtension>();
    if (Transform* mapObject = grandparent->parent()) map = mapObject->gameObject()->GetComponent<PlayerMapUIManager>();
}

void PlayerMapIconInteract::OnPointerDown()
{
    if (SettingsManager::Paused()) return;
    PlayerMapIconExtension* i = icon.Get();
    PlayerMapUIManager* m = map.Get();
    // If either lookup in Awake found nothing, the press is ignored.
    if (!i || !m) return;
    Log::Info("{0} map icon selected.", MemberName(i->DefaultChar));
    m->SelectCharacter(i->DefaultChar);
}
