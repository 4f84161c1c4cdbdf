/*
 * Plays keyframed clips on a hierarchy of bones and poses scene objects from them. Build makes one
 * object per bone, with a child object for its sprite, and starts the default clip. Each Update
 * only advances the track times and marks the pose as pending; Apply samples the tracks and writes
 * the transforms when a picture is due or when Bone or Part is asked for. Bone data, transforms,
 * sprites and poses share one index, so their order must stay the same.
 */
#include "engine/Skeleton.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

namespace {

// Angles are mixed as plain numbers: from 350 to 10 the halfway value is 180, not 0.
BonePose Mix(const BonePose& a, const BonePose& b, float t)
{
    BonePose p;
    p.position = a.position + (b.position - a.position) * t;
    p.rotation = a.rotation + (b.rotation - a.rotation) * t;
    p.scale = a.scale + (b.scale - a.scale) * t;
    return p;
}

} // namespace

// Expects keys in ascending time; outside their range the first or last pose holds. Between keys
// at 1.0 and 2.0, time 1.25 gives t = 0.25, shaped by the ease of the earlier key.
BonePose BoneTimeline::Sample(float time) const
{
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().pose;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const BoneKey& a = keys[i];
        const BoneKey& b = keys[i + 1];
        if (time < b.time) {
            const float span = b.time - a.time;
            const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return Mix(a.pose, b.pose, Evaluate(a.ease, t));
        }
    }
    return keys.back().pose;
}

const BoneTimeline* SkeletonClip::Timeline(const std::string& bone) const
{
    for (const BoneTimeline& t : timelines)
        if (t.bone == bone) return &t;
    return nullptr;
}

const SkeletonClip* SkeletonData::Clip(const std::string& name) const
{
    for (const SkeletonClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

int SkeletonData::BoneIndex(const std::string& name) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- AnimationState

bool AnimationState::SetAnimation(int track, const std::string& name, bool loop)
{
    const SkeletonClip* clip = data ? data->Clip(name) : nullptr;
    if (!clip) return false;
    TrackEntry entry{clip, 0.0f, loop, {}};
    entry.lines.reserve(data->bones.size());
    // Looked up by name once, in bone order, so Pose can go by index. Null marks a bone this clip
    // does not key, which leaves it to a lower track.
    for (const BoneData& b : data->bones) entry.lines.push_back(clip->Timeline(b.name));
    // Replaces whatever the track played and starts from time 0; an unknown name returns earlier
    // and leaves the track as it was.
    tracks[track] = std::move(entry);
    return true;
}

void AnimationState::ClearTrack(int track)
{
    tracks.erase(track);
}

const AnimationState::TrackEntry* AnimationState::GetCurrent(int track) const
{
    auto it = tracks.find(track);
    return it == tracks.end() ? nullptr : &it->second;
}

void AnimationState::Update(float deltaSeconds)
{
    for (auto& [index, entry] : tracks) {
        entry.time += deltaSeconds;
        const float d = entry.clip->duration;
        // A looping clip of 2 seconds at 2.2 goes on from 0.2. Others stop at their duration and
        // keep holding the last pose over lower tracks until the track is cleared or replaced.
        if (entry.loop && d > 0.0f) entry.time = std::fmod(entry.time, d);
        else if (entry.time > d) entry.time = d;
    }
}

std::vector<BonePose> AnimationState::Pose() const
{
    std::vector<BonePose> out;
    Pose(out);
    return out;
}

// Refills the caller's vector, so its storage can be reused each frame; a bone no track keys gets
// the default pose. Tracks are not blended: the deciding one supplies position, rotation and scale
// together.
void AnimationState::Pose(std::vector<BonePose>& out) const
{
    const size_t count = data ? data->bones.size() : 0;
    out.assign(count, BonePose{});
    for (size_t i = 0; i < count; ++i) {
        // from the highest track down, the first that keys this bone decides
        for (auto it = tracks.rbegin(); it != tracks.rend(); ++it)
            if (const BoneTimeline* line = i < it->second.lines.size() ? it->second.lines[i] : nullptr) {
                out[i] = line->Sample(it->second.time);
                break;
            }
    }
}

// ---- SkeletonAnimation

void SkeletonAnimation::Build(std::shared_ptr<const SkeletonData> value)
{
    data = std::move(value);
    state.SetData(data);
    // Track entries point into the clips of the earlier data, so they must go before the next pose
    // is taken.
    state.ClearTracks();
    bones.clear();
    parts.clear();
    Scene* s = scene();
    for (const BoneData& b : data->bones) {
        const int parent = data->BoneIndex(b.parent);
        // A parent must come before its children in the data; a bone whose parent is unknown or
        // listed later hangs from this component's own transform.
        Transform* under = parent >= 0 && parent < static_cast<int>(bones.size()) ? bones[parent] : transform();
        GameObject* bone = s->CreateObject(b.name, under);
        bones.push_back(bone->transform());
        SpriteRenderer* art = nullptr;
        if (!b.sprite.empty()) {
            // The sprite sits on its own child object, so its offset does not move the bones
            // below.
            GameObject* holder = s->CreateObject(b.name + "_art", bone->transform());
            holder->transform()->localPosition = {b.spriteOffset.x, b.spriteOffset.y, 0.0f};
            art = holder->AddComponent<SpriteRenderer>();
            art->sprite = b.sprite;
            art->size = b.size;
            art->sortingLayerName = sortingLayerName;
            art->sortingOrder = sortingOrder + b.order;
        }
        // Pushed even when null, to keep parts in step with bones.
        parts.push_back(art);
    }
    if (!data->defaultClip.empty()) state.SetAnimation(0, data->defaultClip, true);
    Apply();
}

Transform* SkeletonAnimation::Bone(const std::string& name) const
{
    // Brings the transforms up to date first, so the caller does not read the pose from before the
    // last Update.
    if (posePending) Apply();
    const int i = data ? data->BoneIndex(name) : -1;
    return i >= 0 ? bones[i] : nullptr;
}

SpriteRenderer* SkeletonAnimation::Part(const std::string& name) const
{
    if (posePending) Apply();
    const int i = data ? data->BoneIndex(name) : -1;
    return i >= 0 ? parts[i] : nullptr;
}

void SkeletonAnimation::Apply() const
{
    posePending = false;
    if (!data) return;
    state.Pose(pose);
    lastAngles.resize(bones.size(), std::nanf(""));
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = data->bones[i];
        Transform* t = bones[i];
        // The pose is relative to the bone's rest values: position and rotation are added, scale
        // is multiplied. A rest rotation of 30 degrees with a pose of 15 gives 45.
        const glm::vec2 p = b.position + pose[i].position;
        t->localPosition = {p.x, p.y, t->localPosition.z};
        const float angle = b.rotation + pose[i].rotation;
        if (lastAngles[i] != angle) { // NaN at first, so every bone is turned once
            lastAngles[i] = angle;
            const float half = glm::radians(angle) * 0.5f; // a turn about z alone
            t->localRotation = glm::quat(std::cos(half), 0.0f, 0.0f, std::sin(half));
        }
        t->localScale = {b.scale.x * pose[i].scale.x, b.scale.y * pose[i].scale.y, 1.0f};
    }
}

void SkeletonAnimation::Update()
{
    state.Update(Time::deltaTime());
    posePending = true;
}

void SkeletonAnimation::OnPreRender()
{
    if (posePending) Apply();
}
