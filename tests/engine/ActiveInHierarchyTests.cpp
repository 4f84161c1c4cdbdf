/*
 * Flips active flags and parent links in a small object tree and reads the combined state right
 * after each change, before a frame has run. An object counts as active when its own flag and
 * those of its ancestors are on.
 */
#include "engine/GameObject.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

TEST(ActiveInHierarchy, FollowsEveryChangeAboveAnObjectAtOnce)
{
    HeadlessWorld w;
    GameObject* root = w.scene().CreateObject("root");
    GameObject* mid = w.scene().CreateObject("mid", root->transform());
    GameObject* leaf = w.scene().CreateObject("leaf", mid->transform());
    GameObject* other = w.scene().CreateObject("other");
    EXPECT_TRUE(leaf->activeInHierarchy());

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(other->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // The leaf's own flag stays on throughout this block; its state changes only through the new
    // parent.
    other->SetActive(false);
    leaf->transform()->SetParent(other->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(mid->activeInHierarchy());
    leaf->transform()->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // a child whose inactive parent goes is left on its own
    GameObject* orphan = w.scene().CreateObject("orphan", other->transform());
    EXPECT_FALSE(orphan->activeInHierarchy());
    orphan->transform()->SetParent(nullptr);
    EXPECT_TRUE(orphan->activeInHierarchy());
    // Root, mid, leaf, other and orphan make five. The leaf was detached above, so destroying mid
    // takes nothing else along.
    EXPECT_EQ(w.scene().Objects().size(), 5u);
    w.scene().Destroy(mid);
    w.Frame();
    EXPECT_EQ(w.scene().Objects().size(), 4u); // mid is gone from the list
}
