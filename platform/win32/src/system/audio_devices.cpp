/*
 * Answers the waveOut and midiOut device count and capability queries from the lists of sound-card
 * names. A device id is an index into the matching list. The capabilities record is zeroed and
 * holds only the device name.
 */
#include "win32/audio_devices.h"

#include <cstring>
#include <string>
#include <vector>

#include "internal/system/sound_cards.h"
#include "internal/text/utf.h"

using namespace win32_impl;

namespace {

// Fills a capabilities record of type Caps with the device's name.
template <typename Caps>
MMRESULT DeviceCaps(const std::vector<std::string>& devices, UINT_PTR deviceId, Caps* caps, UINT capsSize) {
  // The id is checked before the pointer, so a bad id is reported even when caps is null.
  if (deviceId >= devices.size()) return MMSYSERR_BADDEVICEID;
  if (!caps) return MMSYSERR_INVALPARAM;
  Caps record{};
  // Cut to MAXPNAMELEN - 1 characters so the zeroed szPname keeps a terminating zero.
  std::wstring name = FromUtf8(devices[deviceId]).substr(0, MAXPNAMELEN - 1);
  name.copy(record.szPname, name.size());
  // Copies no more than capsSize bytes, so a caller with a smaller record gets only its leading
  // part.
  std::memcpy(caps, &record, capsSize < sizeof record ? capsSize : sizeof record);
  return MMSYSERR_NOERROR;
}

}  // namespace

UINT waveOutGetNumDevs() { return static_cast<UINT>(WaveOutputs().size()); }

MMRESULT waveOutGetDevCapsW(UINT_PTR deviceId, LPWAVEOUTCAPSW caps, UINT capsSize) {
  return DeviceCaps(WaveOutputs(), deviceId, caps, capsSize);
}

UINT midiOutGetNumDevs() { return static_cast<UINT>(MidiOutputs().size()); }

MMRESULT midiOutGetDevCapsW(UINT_PTR deviceId, LPMIDIOUTCAPSW caps, UINT capsSize) {
  return DeviceCaps(MidiOutputs(), deviceId, caps, capsSize);
}
