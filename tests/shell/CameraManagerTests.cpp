/*
 * Checks that the three focus calls each bring the camera to the height of their view within about
 * a second. The views differ only in y, so y alone tells them apart.
 */
#include "engine/Camera.h"
#include "shell/CameraManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

TEST(CameraManager, EachFocusMovesTheCameraToItsViewInOneSecond)
{
    HeadlessWorld w;
    GameObject* cam = w.scene().CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    CameraManager* m = cam->AddComponent<CameraManager>();
    GameObject* player = w.scene().CreateObject("PlayerCameraPos");
    player->transform()->SetPosition({0, -3, -10});
    GameObject* enemy = w.scene().CreateObject("EnemyCameraPos");
    enemy->transform()->SetPosition({0, 3, -10});
    m->PlayerCameraPos = player;
    m->EnemyCameraPos = enemy;
    m->MainMenuCameraPos = {0, 20, -10};

    m->FocusPlayer();
    w.Advance(0.5);
    // Half way the camera must still be above its target, so a jump straight there would fail; 1.1
    // s in all leaves a margin over the one second.
    EXPECT_GT(cam->transform()->position().y, -3.0f);
    w.Advance(0.6);
    EXPECT_NEAR(cam->transform()->position().y, -3.0f, 1e-4);

    m->FocusEnemy();
    w.Advance(1.1);
    EXPECT_NEAR(cam->transform()->position().y, 3.0f, 1e-4);
    m->FocusMainMenu();
    w.Advance(1.1);
    EXPECT_NEAR(cam->transform()->position().y, 20.0f, 1e-4);
    EXPECT_EQ(m->camera(), cam->GetComponent<Camera>());
}
