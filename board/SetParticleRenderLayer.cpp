/*
 * Puts its object's particle system, if there is one, on a fixed sorting layer.
 */
#include "board/SetParticleRenderLayer.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

void SetParticleRenderLayer::Start()
{
    if (auto* particles = gameObject()->GetComponent<ParticleSystem>()) particles->sortingLayerName = LayerName;
}
