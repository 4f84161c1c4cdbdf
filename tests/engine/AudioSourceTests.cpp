/*
 * Puts a recording backend behind an audio source and checks which volume changes are passed on as
 * frames run. AudioBackend::current is shared state, so it is set before the source plays and
 * cleared before the local backend goes out of scope.
 */
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
class RecordingBackend : public AudioBackend {
public:
    std::vector<float> volumes;
    int plays = 0;
    void Play(const std::string&, float, float, bool, const void*) override { ++plays; }
    void Stop(const void*) override { }
    void SetVolume(const void*, float v) override { volumes.push_back(v); }
};
} // namespace

TEST(AudioSource, AVolumeChangedWhilePlayingReachesTheBackendOnceAndMuteSilencesIt)
{
    HeadlessWorld w;
    RecordingBackend backend;
    AudioBackend::current = &backend;
    auto* src = w.scene().CreateObject("music")->AddComponent<AudioSource>();
    src->clip = "theme";
    w.Frame();
    src->volume = 0.3f;
    w.Frame();
    EXPECT_TRUE(backend.volumes.empty()); // never played: nothing to turn down
    src->Play();
    w.Frames(2);
    EXPECT_TRUE(backend.volumes.empty());
    // Play started at 0.3, so this is the first change to pass on. Three frames still give one
    // entry, and mute then adds 0.
    src->volume = 0.8f;
    w.Frames(3);
    src->mute = true;
    w.Frame();
    EXPECT_EQ(backend.volumes, (std::vector<float>{0.8f, 0.0f}));
    AudioBackend::current = nullptr;
}
