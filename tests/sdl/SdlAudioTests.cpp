/*
 * Checks the SDL sound backend without a sound card. The fixture writes a short tone into a
 * private content folder, opens SdlAudio on SDL's dummy driver and gives it a clock that tests
 * move by hand, so a delayed sound starts on an Update call after fakeNow has been raised. Sounds
 * are told apart by the address of their source. Tests that go through AudioSource put the backend
 * in AudioBackend::current and must clear it before TearDown destroys the backend.
 */
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/sdl/SdlAudio.h"
#include "tests/support/HeadlessWorld.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Time in seconds as the backend sees it. It outlives each test, so SetUp puts it back to zero.
double fakeNow = 0.0;
double FakeClock()
{
    return fakeNow;
}

// half a second of a quiet tone, enough to still be playing when the test looks
void WriteTone(const fs::path& file)
{
    // 11025 samples at 22050 per second last 0.5 s.
    std::vector<int16_t> samples(11025);
    // A step of 0.1 radian per sample gives about 351 Hz, and a peak of 2000 out of 32767 keeps it
    // quiet.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(2000 * std::sin(static_cast<double>(i) * 0.1));
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "wb");
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto u32 = [&](uint32_t v) { SDL_WriteLE32(rw, v); };
    const auto u16 = [&](uint16_t v) { SDL_WriteLE16(rw, v); };
    SDL_RWwrite(rw, "RIFF", 1, 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 22050 of
    // samples make 22086.
    u32(36 + dataBytes);
    SDL_RWwrite(rw, "WAVEfmt ", 1, 8);
    // The format block is 16 bytes long, and its fields must come in this order: PCM, one channel,
    // sample rate, bytes per second (22050 x 2), bytes per sample frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    SDL_RWwrite(rw, "data", 1, 4);
    u32(dataBytes);
    SDL_RWwrite(rw, samples.data(), 2, samples.size());
    SDL_RWclose(rw);
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL reads this when audio is opened, so it has to be set before SdlAudio is made.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(fs::path(world.dataDir()) / "content" / "sounds");
        WriteTone(fs::path(world.dataDir()) / "content" / "sounds" / "Click1.wav");
        Paths::SetContentDir((fs::path(world.dataDir()) / "content").string());
        audio = std::make_unique<SdlAudio>();
        // Skipping here leaves out the test body, but TearDown still runs.
        if (!audio->Ok()) GTEST_SKIP() << "no dummy audio driver";
        fakeNow = 0.0;
        audio->SetClock(FakeClock);
    }
    void TearDown() override
    {
        audio.reset();
        Paths::SetContentDir("");
    }
    HeadlessWorld world;
    std::unique_ptr<SdlAudio> audio;
    // Their addresses serve as the source keys; the values are not read.
    int sourceA = 0, sourceB = 0; // stand-ins for two audio sources
};
} // namespace

TEST_F(SdlAudioTest, ADelayedSoundStartsWhenItsDelayHasPassed)
{
    // The sound is due at 0.25 s, so it still waits at 0.2 and starts with the update at 0.3,
    // which also empties the waiting list.
    audio->Play("Click1", 0.5f, 0.25f, false, &sourceA);
    audio->Update();
    EXPECT_FALSE(audio->IsPlaying(&sourceA));
    fakeNow = 0.2;
    audio->Update();
    EXPECT_FALSE(audio->IsPlaying(&sourceA));
    fakeNow = 0.3;
    audio->Update();
    EXPECT_TRUE(audio->IsPlaying(&sourceA));
    EXPECT_EQ(audio->PendingCount(), 0u);
}

TEST_F(SdlAudioTest, StopSilencesOnlyItsOwnSourceAndDropsItsWaitingSound)
{
    audio->Play("Click1", 1.0f, 0.0f, false, &sourceA);
    audio->Play("Click1", 1.0f, 0.0f, false, &sourceB);
    audio->Play("Click1", 1.0f, 1.0f, false, &sourceA); // waits, and replaces nothing that plays yet
    audio->Stop(&sourceA);
    EXPECT_FALSE(audio->IsPlaying(&sourceA));
    EXPECT_TRUE(audio->IsPlaying(&sourceB));
    // Well past the 1 s delay: a waiting sound that Stop had left behind would start in this
    // update.
    fakeNow = 2.0;
    audio->Update();
    EXPECT_FALSE(audio->IsPlaying(&sourceA));
}

TEST_F(SdlAudioTest, AnAudioSourcePlaysThroughTheBackendAndAMissingClipIsReportedOnce)
{
    AudioBackend::current = audio.get();
    GameObject* o = world.scene().CreateObject("speaker");
    auto* src = o->AddComponent<AudioSource>();
    src->clip = "Click1";
    src->Play();
    EXPECT_TRUE(audio->IsPlaying(src));
    src->clip = "NoSuchSound";
    // Played twice on purpose: the second miss must not add another log line.
    src->Play();
    src->Play();
    EXPECT_EQ(Log::Count("NoSuchSound"), 1);
    AudioBackend::current = nullptr;
}

TEST_F(SdlAudioTest, EverySoundTheGameNamesIsBuiltAndPlays)
{
    const char* clips[] = {"Click1",          "Click3",        "CardPlace1",   "CardPlace4",   "CardSlide3",    "CardSlide5",
                           "CardSlide8",      "Swish1",        "Swish2",       "Swish3",       "Switch13_Loop", "SelectCard",
                           "HandCardSelect",  "HandCardPlace", "card_slide_3", "card_slide_5", "card_woosh_1",  "slash_1",
                           "litter_box_card", "MainMusic",     "Mittens",      "Princess",     "Oscar",         "Cuddles",
                           "Snowball",        "Catrat"};
    // Leaves the fixture's folder, which holds nothing but Click1, so the other names can be
    // found.
    Paths::SetContentDir("");
    // Sized once and never grown, so the addresses used as source keys stay put.
    std::vector<int> sources(std::size(clips));
    for (size_t i = 0; i < std::size(clips); ++i) {
        EXPECT_FALSE(SdlAudio::FileFor(clips[i]).empty()) << clips[i];
        audio->Play(clips[i], 0.1f, 0.0f, false, &sources[i]);
        EXPECT_TRUE(audio->IsPlaying(&sources[i])) << clips[i];
    }
}

TEST_F(SdlAudioTest, ALoopingTrackTurnedDownToSilenceKeepsPlayingAndIsHeardAgainWhenTurnedUp)
{
    AudioBackend::current = audio.get();
    GameObject* o = world.scene().CreateObject("music");
    auto* track = o->AddComponent<AudioSource>();
    track->clip = "Click1";
    track->loop = true;
    track->volume = 0.5f;
    track->Play();
    world.Frame();
    // Half of the mixer's full scale of 128. The source's volume reaches the mixer during a frame,
    // hence a Frame before each check.
    EXPECT_EQ(audio->MixerVolume(track), 64);
    track->volume = 0.0f;
    world.Frame();
    // Volume zero must not be taken for a stop, or the loop could not be heard again when turned
    // up.
    EXPECT_TRUE(audio->IsPlaying(track));
    EXPECT_EQ(audio->MixerVolume(track), 0);
    track->volume = 1.0f;
    world.Frame();
    EXPECT_EQ(audio->MixerVolume(track), MIX_MAX_VOLUME);
    AudioBackend::current = nullptr;
}

TEST_F(SdlAudioTest, EachMusicTrackIsOneLoopOfHalfAMinuteToAMinuteAndAHalf)
{
    Paths::SetContentDir("");
    for (const char* track : {"MainMusic", "Mittens", "Princess", "Oscar", "Cuddles", "Snowball", "Catrat"}) {
        const std::string file = SdlAudio::FileFor(track);
        ASSERT_FALSE(file.empty()) << track;
        // Takes off the 44-byte header and divides by 88200 bytes per second, which is right for
        // 16-bit mono at 44100 Hz. The 30 s limit is thus 2646000 bytes of samples.
        const double seconds = static_cast<double>(std::filesystem::file_size(file) - 44) / (44100.0 * 2.0);
        EXPECT_GE(seconds, 30.0) << track;
        EXPECT_LE(seconds, 90.0) << track;
    }
}
