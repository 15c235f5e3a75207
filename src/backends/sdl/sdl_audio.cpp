// SdlSpeaker.
#include "backends/sdl/sdl_audio.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace {

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// QuietenAlsa: the ALSA library prints its own lines when no device is
// there; the game says so in one line of its own instead. SDL loads the
// library itself, so it is reached through the loaded copy, if any.
void QuietenAlsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "alsa") != 0) return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(IgnoreAlsaMessage);
    }
    dlclose(alsa);
}

}  // namespace

void SdlSpeaker::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "torvel: no sound: %s\n", SDL_GetError());
        return;
    }
    QuietenAlsa();
    quietEvent_ = SDL_RegisterEvents(1);
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // SDL's audio thread wakes once a buffer even while the device is paused,
    // so a large buffer keeps the game cheap while it waits for a key. Tones
    // keep their length at any size, as the timeline replays them; a tone
    // starts about a buffer after Sound.
    want.samples = 1024;
    want.callback = Fill;
    want.userdata = this;
    // A changed buffer size is not allowed: SDL 2.26 then frees a bad pointer
    // on closing its dummy driver. SDL re-buffers for the device instead.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "torvel: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    timeline_ = std::make_unique<ToneTimeline>(have.freq);
    paused_ = true;
}

void SdlSpeaker::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    removed_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Change(int hz) {
    if (device_ == 0 || removed_) return;
    SDL_LockAudioDevice(device_);
    timeline_->Change(Seconds(), hz);
    SDL_UnlockAudioDevice(device_);
    if (paused_ && hz > 0) {
        SDL_PauseAudioDevice(device_, 0);
        paused_ = false;
    }
}

void SdlSpeaker::Start(int hz) {
    wantedHz_ = hz;
    Apply();
}

void SdlSpeaker::Stop() {
    wantedHz_ = 0;
    Apply();
}

void SdlSpeaker::SetMuted(bool muted) {
    muted_ = muted;
    Apply();
}

void SdlSpeaker::Apply() {
    const int hz = muted_ ? 0 : wantedHz_;
    if (hz == sentHz_) return;
    sentHz_ = hz;
    Change(hz);
}

bool SdlSpeaker::OnEvent(const SDL_Event& event) {
    if (device_ == 0) return false;
    if (event.type == SDL_AUDIODEVICEREMOVED) {
        if (event.adevice.iscapture != 0 || event.adevice.which != device_ || removed_) {
            return false;
        }
        // The game goes on silent; its tones keep their time, which is the
        // game's own and not the device's. The device is closed only with
        // the program: closing waits for SDL's audio thread, which would
        // lengthen a tone in progress.
        std::fprintf(stderr, "torvel: no sound: the audio device was removed\n");
        removed_ = true;
        SDL_LockAudioDevice(device_);
        timeline_->Change(Seconds(), 0);
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 1);
        paused_ = true;
        return true;
    }
    if (quietEvent_ == static_cast<Uint32>(-1) || event.type != quietEvent_) return false;
    SDL_LockAudioDevice(device_);
    bool idle = timeline_->Idle();
    SDL_UnlockAudioDevice(device_);
    if (idle && !paused_) {
        SDL_PauseAudioDevice(device_, 1);
        paused_ = true;
    }
    return true;
}

// Fill runs on the audio thread with the device locked.
void SdlSpeaker::Fill(void* self, Uint8* stream, int length) {
    auto* speaker = static_cast<SdlSpeaker*>(self);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    bool quiet = speaker->timeline_->Render(samples, length / 2, Seconds());
    if (quiet && speaker->quietEvent_ != static_cast<Uint32>(-1)) {
        SDL_Event event{};
        event.type = speaker->quietEvent_;
        SDL_PushEvent(&event);
    }
}
