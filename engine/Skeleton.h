#pragma once
// Skeletal figures: a tree of bones, each carrying one sprite, posed by named animations of
// keyframed bone poses. Animations play on numbered tracks; for every bone the highest track
// whose animation keys that bone decides its pose, so clearing a track lets the lower ones show.
//
// Sections: data (poses, keys, clips, the figure's bones) · AnimationState · SkeletonAnimation
#include "engine/Component.h"
#include "engine/Tween.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SpriteRenderer;

// ---- data

// A bone's pose relative to its parent: offsets from the bone's setup pose (position and degrees
// add, scale multiplies).
struct BonePose {
    glm::vec2 position{0.0f, 0.0f};
    float rotation = 0.0f; // degrees, counter-clockwise
    glm::vec2 scale{1.0f, 1.0f};
};

// A pose at a time; the ease shapes the way from this key to the next.
struct BoneKey {
    float time = 0.0f;
    BonePose pose;
    Ease ease = Ease::InOutSine;
};

struct BoneTimeline {
    std::string bone;
    std::vector<BoneKey> keys; // in time order
    [[nodiscard]] BonePose Sample(float time) const;
};

struct SkeletonClip {
    std::string name;
    float duration = 1.0f;
    std::vector<BoneTimeline> timelines;
    [[nodiscard]] const BoneTimeline* Timeline(const std::string& bone) const;
};

struct BoneData {
    std::string name;
    std::string parent; // empty for the root
    glm::vec2 position{0.0f, 0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{1.0f, 1.0f};
    std::string sprite; // drawn on the bone; empty draws nothing
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 spriteOffset{0.0f, 0.0f}; // the sprite's centre from the bone's origin (its pivot)
    int order = 0;                      // drawing order within the figure
};

struct SkeletonData {
    std::vector<BoneData> bones; // parents before their children
    std::vector<SkeletonClip> clips;
    std::string defaultClip; // looped on track 0 from the start
    [[nodiscard]] const SkeletonClip* Clip(const std::string& name) const;
    [[nodiscard]] int BoneIndex(const std::string& name) const;
};

// ---- AnimationState

class AnimationState {
public:
    struct TrackEntry {
        const SkeletonClip* clip = nullptr;
        float time = 0.0f;
        bool loop = false;
        std::vector<const BoneTimeline*> lines; // by bone index, found once so posing never compares names
    };

    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr) : data(std::move(data)) { }
    // A new figure starts with no tracks: their keys belong to the old one.
    void SetData(std::shared_ptr<const SkeletonData> value)
    {
        data = std::move(value);
        tracks.clear();
    }

    // Replaces what plays on the track, from its start; false (and nothing changes) for an unknown name.
    bool SetAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    void ClearTracks() { tracks.clear(); }
    [[nodiscard]] const TrackEntry* GetCurrent(int track) const;

    void Update(float deltaSeconds);
    // The pose of every bone of the data, in its order. A looping track wraps; one that does not
    // holds its last pose until cleared.
    [[nodiscard]] std::vector<BonePose> Pose() const;
    void Pose(std::vector<BonePose>& out) const;

private:
    std::shared_ptr<const SkeletonData> data;
    std::map<int, TrackEntry> tracks;
};

// ---- SkeletonAnimation

// The figure in the scene: one child object per bone (nested as the bones are), each with a
// sprite renderer on a further child placed at the sprite's offset. The bones follow the state
// each frame.
class SkeletonAnimation : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0; // the figure's parts draw from here up, by their order

    SkeletonAnimation() { drawsLate = true; }

    // Makes the bone objects; the default clip starts looping on track 0.
    void Build(std::shared_ptr<const SkeletonData> data);
    [[nodiscard]] AnimationState& State() { return state; }
    [[nodiscard]] const SkeletonData* Data() const { return data.get(); }
    [[nodiscard]] Transform* Bone(const std::string& name) const;
    [[nodiscard]] SpriteRenderer* Part(const std::string& name) const;

    // Poses the bones now, without advancing time.
    void Apply() const;
    // Time moves each frame; the bones are posed only when drawn or read, since nothing but the
    // picture depends on them.
    void Update() override;
    void OnPreRender() override;

private:
    std::shared_ptr<const SkeletonData> data;
    AnimationState state;
    mutable std::vector<BonePose> pose;    // reused each frame
    mutable std::vector<float> lastAngles; // the turn each bone was last given, so a still bone costs no trigonometry
    mutable bool posePending = false;
    std::vector<Transform*> bones;
    std::vector<SpriteRenderer*> parts;
};
