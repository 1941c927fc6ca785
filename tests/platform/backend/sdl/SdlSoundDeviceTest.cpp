/*
 * Checks sound output by really playing it. The fixture tests open the device under a driver
 * without a sound card, make buffers from generated PCM and judge them by what IsPlaying reports.
 * The two output tests instead send an encoded tone through Wave and Audio into a file, then
 * inspect the samples that arrived there. The current device, g_audio, g_random and the
 * environment are shared by the whole process, so each test starts from a cleared device and
 * playToDisk puts the globals back to null.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Audio.h"
#include "platform/AudioFixtures.h"
#include "platform/Wave.h"
#include "platform/backend/SoundDevice.h"
#include "support/ScopedEnv.h"
#include "support/TempContent.h"
#include "writer/OggVorbis.h"

// The mixer plays in its own thread in real time, so these tests wait for it,
// each with a deadline.
namespace {

// Polls every 2 ms and looks at the condition before the clock, so a condition that came true
// during the last sleep still counts, even past the deadline. On a timeout it returns false and
// leaves the failure to the caller's EXPECT.
bool waitFor(const std::function<bool()>& condition, double seconds = 5.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<uint8_t> tonePcm(int channels, int rate, double seconds) {
    const int frames = static_cast<int>(seconds * rate);
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(f * channels + c)] =
                static_cast<int16_t>(std::lround(std::sin(f * 0.05) * 16000.0));
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Written low byte first on any host: a sample of -2 is 0xFFFE and becomes FE, FF.
        bytes[i * 2] = static_cast<uint8_t>(samples[i] & 0xFF);
        bytes[i * 2 + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

class SdlSoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No real sound card: the dummy driver, unless the run chose one.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Done after the driver is chosen and before the device is fetched, so a device left by an
        // earlier test does not carry its driver into this one.
        SetSoundDevice(nullptr);
        device = GetSoundDevice();
        ASSERT_TRUE(device->Open());
    }
    // The buffers are locals of the test body, so they are gone before the device closes.
    // GoogleTest also calls this after a failed assertion in SetUp, so Close must cope with a
    // device that did not open.
    void TearDown() override { device->Close(); }

    // Borrowed from GetSoundDevice: the fixture closes it but does not delete it.
    SoundDevice* device = nullptr;
};

TEST_F(SdlSoundDeviceTest, OpeningAgainKeepsTheOpenDevice) {
    std::vector<uint8_t> pcm = tonePcm(1, 22050, 1.0);
    auto buffer = device->CreateBuffer({1, 22050}, pcm.data(), static_cast<uint32_t>(pcm.size()));
    ASSERT_TRUE(buffer);
    // Looped, so the sound cannot run out while the device is opened again.
    buffer->Play(true);
    // A reset opens the device again: what plays goes on playing.
    EXPECT_TRUE(device->Open());
    EXPECT_TRUE(buffer->IsPlaying());
}

TEST_F(SdlSoundDeviceTest, StopKeepsTheBufferAndPlayResumesIt) {
    std::vector<uint8_t> pcm = tonePcm(2, 44100, 2.0);
    auto buffer = device->CreateBuffer({2, 44100}, pcm.data(), static_cast<uint32_t>(pcm.size()));
    ASSERT_TRUE(buffer);
    EXPECT_FALSE(buffer->IsPlaying());
    buffer->Play(false);
    EXPECT_TRUE(buffer->IsPlaying());
    buffer->Stop();
    EXPECT_FALSE(buffer->IsPlaying());
    buffer->Play(false);
    EXPECT_TRUE(buffer->IsPlaying());
    // Silence is only a volume: a buffer nobody can hear still counts as playing.
    buffer->SetVolume(kSilentVolume);
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_FALSE(buffer->IsLost());
}

TEST_F(SdlSoundDeviceTest, ManyBuffersEachPlayOnAChannelOfTheirOwn) {
    std::vector<uint8_t> pcm = tonePcm(1, 22050, 2.0);
    std::vector<std::unique_ptr<SoundDeviceBuffer>> buffers;
    for (int i = 0; i < 40; ++i) {
        buffers.push_back(device->CreateBuffer({1, 22050}, pcm.data(), static_cast<uint32_t>(pcm.size())));
        ASSERT_TRUE(buffers.back()) << i;
        buffers.back()->Play(true);
    }
    // Asked only after all 40 have started, so a buffer that took over an earlier one's channel
    // would be noticed.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(buffers[static_cast<size_t>(i)]->IsPlaying()) << i;
    // Freed channels are handed out again, not paused from their last use.
    buffers[3]->Stop();
    buffers[3].reset();
    auto again = device->CreateBuffer({1, 22050}, pcm.data(), static_cast<uint32_t>(pcm.size()));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsPlaying());
    again->Play(false);
    EXPECT_TRUE(again->IsPlaying());
}

TEST_F(SdlSoundDeviceTest, AShortSoundPlayedOnceEnds) {
    std::vector<uint8_t> pcm = tonePcm(1, 22050, 0.02);
    auto buffer = device->CreateBuffer({1, 22050}, pcm.data(), static_cast<uint32_t>(pcm.size()));
    ASSERT_TRUE(buffer);
    buffer->Play(false);
    EXPECT_TRUE(waitFor([&] { return !buffer->IsPlaying(); }));
    // After its end it plays again from the start.
    buffer->Play(false);
    EXPECT_TRUE(buffer->IsPlaying());
}

TEST_F(SdlSoundDeviceTest, BuffersWithoutSamplesAreNotMade) {
    std::vector<uint8_t> pcm = tonePcm(2, 44100, 0.1);
    EXPECT_FALSE(device->CreateBuffer({2, 44100}, pcm.data(), 0));
    // A stereo frame takes 4 bytes, so 3 bytes hold no whole frame. The 400 bytes below would be
    // 100 frames, which leaves the null pointer, the channel count or the rate as the only reason
    // to refuse.
    EXPECT_FALSE(device->CreateBuffer({2, 44100}, pcm.data(), 3));
    EXPECT_FALSE(device->CreateBuffer({2, 44100}, nullptr, 400));
    EXPECT_FALSE(device->CreateBuffer({0, 44100}, pcm.data(), 400));
    EXPECT_FALSE(device->CreateBuffer({2, 0}, pcm.data(), 400));
}

TEST_F(SdlSoundDeviceTest, AWaveAtATinyRateIsNotStretchedIntoAHugeBuffer) {
    // At 1 Hz the conversion to the device rate asks for 352800 times the
    // samples' size: 64 KB would become 23 GB.
    std::vector<uint8_t> pcm(64 * 1024, 0);
    EXPECT_FALSE(device->CreateBuffer({1, 1}, pcm.data(), static_cast<uint32_t>(pcm.size())));
    // A low rate that converts within reason still plays.
    std::vector<uint8_t> low = tonePcm(1, 100, 1.0);
    // 100 frames are 200 bytes; at 3528 times the size they become about 700 KB.
    EXPECT_TRUE(device->CreateBuffer({1, 100}, low.data(), static_cast<uint32_t>(low.size())));
}

// Plays a decoded Ogg Vorbis tone through the audio service on SDL's disk
// driver and returns the bytes that reached the output file.
std::vector<uint8_t> playToDisk(int32_t soundPercent) {
    TempContent temp;
    std::string out = temp.path("out.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "2");
    SetSoundDevice(nullptr);
    // The next test opens a device of its own driver, not this disk one.
    struct DropDevice {
        // Declared after temp and the ScopedEnv objects, so it is destroyed before them: the
        // device is dropped while its output folder and settings still exist.
        ~DropDevice() { SetSoundDevice(nullptr); }
    } dropDevice;

    writer::OggTone tone;
    tone.channels = 1;
    tone.rate = 22050;
    tone.seconds = 0.5f;
    tone.amplitude = 0.8f;
    Wave wave(0);
    wave.Decode(std::make_unique<OggData>(writer::EncodeOggTone(tone)));
    auto sound = SoundOf({&wave});

    Random random(3);
    g_random = &random;
    {
        Audio audio;
        g_audio = &audio;
        audio.Init();
        audio.SetSoundVolume(soundPercent);
        // Init may already have caused output, so only growth from here on counts.
        size_t before = std::filesystem::exists(out) ? std::filesystem::file_size(out) : 0;
        EXPECT_TRUE(audio.PlaySound(sound.get(), true));
        EXPECT_TRUE(waitFor([&] {
            // The error_code overload reports a missing file instead of throwing, and the wait
            // simply goes on.
            std::error_code ec;
            auto size = std::filesystem::file_size(out, ec);
            return !ec && size > before + 256 * 1024;
        }));
        audio.StopSounds();
        // Cleared before audio leaves its scope, so the global never points to a destroyed object.
        g_audio = nullptr;
    }
    g_random = nullptr;
    std::ifstream in(out, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SdlSoundOutputTest, APlayedWaveReachesTheOutput) {
    std::vector<uint8_t> bytes = playToDisk(100);
    ASSERT_GT(bytes.size(), 256u * 1024u);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (s > 8000 || s < -8000) ++loud;
    }
    // One sample in ten must be loud, which leaves room for silence around the tone: 262144 bytes
    // are 131072 samples, of which more than 13107 must pass 8000.
    EXPECT_GT(loud, bytes.size() / 2 / 10);
}

TEST(SdlSoundOutputTest, VolumeZeroIsSilent) {
    std::vector<uint8_t> bytes = playToDisk(0);
    // The file has to grow at volume zero too; otherwise an output that never ran would pass as
    // silence.
    ASSERT_GT(bytes.size(), 256u * 1024u);
    size_t nonZero = 0;
    for (uint8_t b : bytes)
        if (b != 0) ++nonZero;
    EXPECT_EQ(nonZero, 0u);
}

}  // namespace
