/*
 * Maps voice ids onto SDL_mixer channels. play() opens the device if needed, takes an idle channel
 * and records the pairing both ways: voices_ gives the channel of an id, channels_ the id and clip
 * a channel holds. A voice that ends by itself stays recorded until its channel is reused, so
 * isPlaying() also asks SDL_mixer. Ids count up from 1, leaving 0 for "nothing started".
 */
#include "platform/audio/sdl/SdlAudioBackend.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/sdl/AudioDevice.hpp"
#include "platform/core/Log.hpp"

namespace platform {
namespace {

int mixVolume(float gain) {
    // The negated test also turns NaN into silence. Above that, a gain of 0.5 gives 64 of
    // MIX_MAX_VOLUME's 128.
    if (!(gain > 0)) return 0;
    return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(int channels) : wantedChannels_(std::max(1, channels)) {}

SdlAudioBackend::~SdlAudioBackend() {
    for (const auto& [voice, channel] : voices_)
        if (channels_[channel].voice == voice) Mix_HaltChannel(channel);
}

bool SdlAudioBackend::ensureDevice() {
    if (deviceTried_) return deviceOpen_;
    deviceTried_ = true;
    deviceOpen_ = AudioDevice::open();
    // The failure text is set even when the dummy driver opened, so silent play is reported too,
    // once per backend.
    if (!AudioDevice::failure().empty())
        Log::error("audio: no sound device (" + AudioDevice::failure() + "); the game plays silently; " +
                   AudioDevice::fix());
    if (!deviceOpen_) return false;
    // Sized by what SDL_mixer actually allocated, since freeChannel() walks this vector.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(wantedChannels_)));
    return true;
}

int SdlAudioBackend::freeChannel() const {
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (!Mix_Playing(i)) return i;
    return -1;
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || channels_[it->second].voice != voice) return -1;
    return it->second;
}

VoiceId SdlAudioBackend::play(const PlayRequest& request) {
    if (!request.clip || !ensureDevice()) return 0;
    // Asked for only after ensureDevice(), as a clip gives no chunk while the device is closed.
    Mix_Chunk* chunk = request.clip->chunk();
    if (!chunk) return 0;
    // The volume goes on before the sound starts, so its first samples are already at the right level.
    const int channel = freeChannel();
    if (channel >= 0) Mix_Volume(channel, mixVolume(request.gain));
    if (channel < 0 || Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        Log::error("audio: cannot play '" + request.clip->name() + "' for '" + request.source +
                   "': " + (channel < 0 ? std::string("all channels busy") : std::string(Mix_GetError())));
        return 0;
    }
    const VoiceId id = next_++;
    // The previous sound on this channel has ended, so its clip can go.
    std::erase_if(voices_, [channel](const auto& entry) { return entry.second == channel; });
    channels_[channel] = Channel{id, request.clip};
    voices_[id] = channel;
    return id;
}

void SdlAudioBackend::setGain(VoiceId voice, float gain) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, mixVolume(gain));
}

void SdlAudioBackend::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    // Halted before the clip reference is dropped: it may be the last one, and a playing channel
    // still reads the samples.
    Mix_HaltChannel(channel);
    channels_[channel] = Channel{};
    voices_.erase(voice);
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace platform
