// The output devices of the ALSA sound cards, or of the settings that replace them (see
// win32/audio_devices.h).
#pragma once

#include <string>
#include <vector>

namespace win32_impl {

// From the files under root (/proc/asound): "cards", "pcm" and "card<N>/midi<D>".
std::vector<std::string> ReadWaveOutputs(const std::string& root);
std::vector<std::string> ReadMidiOutputs(const std::string& root);

// The setting's names when it is set, else the machine's devices.
std::vector<std::string> WaveOutputs();
std::vector<std::string> MidiOutputs();

}  // namespace win32_impl
