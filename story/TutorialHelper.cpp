#include "story/TutorialHelper.h"

#include "flow/BoardManager.h"

namespace {

void Unfreeze()
{
    if (BoardManager::instance) BoardManager::instance->UnfreezeFixedUpdate();
}

} // namespace

void TutorialHelper::Show_Enemy2_PointAttack(float delay)
{
    Invoke("Show_Enemy2_PointAttack", delay, Unfreeze);
}

void TutorialHelper::Show_Enemy2_PointHealth(float delay)
{
    Invoke("Show_Enemy2_PointHealth", delay, Unfreeze);
}

void TutorialHelper::Show_Hand1_to_Slot2()
{
    Unfreeze();
}

void TutorialHelper::Show_Slot2_to_Enemey2(float /*delay*/)
{
    Unfreeze();
}
