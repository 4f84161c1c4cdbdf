/*
 * A mouse press becomes a ray from the main camera, and the object it hits goes to Select if its
 * tag matches. Select recolours the children collected at Start, so children added later are not
 * recoloured.
 */
#include "shell/ImageToggle.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

void ImageToggle::Start()
{
    // Emptied first so that another Start does not list the children twice.
    images.clear();
    for (int i = 0; i < transform()->childCount(); ++i) images.emplace_back(transform()->GetChild(i)->gameObject());
}

void ImageToggle::Update()
{
    if (!Input::GetMouseButtonDown(0)) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, cam->farClipPlane)) return;
    GameObject* o = hit.collider->gameObject();
    if (o->tag.str().find("ImageSelectorItem") != std::string::npos) Select(o);
}

void ImageToggle::Select(GameObject* item)
{
    // A null item matches no image, so it leaves them all in the unselected colour.
    for (const Ref<GameObject>& image : images)
        if (GameObject* o = image.Get())
            if (auto* r = o->GetComponent<SpriteRenderer>()) r->color = o == item ? SelectedColor : UnselectedColor;
    // Only a direct child is moved to the last place, index 3 of four children; the images list
    // keeps its original order.
    if (item && item->transform()->parent() == transform()) item->transform()->SetSiblingIndex(transform()->childCount() - 1);
}
