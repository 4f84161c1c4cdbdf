#pragma once
// The tutorial's pointer objects, authored over the board: each a paw with its path, given to
// the scene's TutorialHelper.
class Scene;
class TutorialHelper;

class TutorialPointers {
public:
    static void Build(Scene& scene, TutorialHelper& helper);
};
