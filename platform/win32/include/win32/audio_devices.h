// Audio output devices: the wave and MIDI output devices and their product names, read from the
// sound cards of ALSA (/proc/asound). A wave device is a playback PCM device, named
// "<device> (<card>)"; a MIDI device is a raw MIDI device with an output, named as its card
// names it. There is no software synthesizer, so a machine without MIDI ports has no MIDI output.
// DV_WIN32_WAVE_OUT and DV_WIN32_MIDI_OUT list the names instead, separated by ";" (empty: no
// devices). Names are cut to MAXPNAMELEN - 1 characters. Only the name is known of a device: the
// other fields of its capabilities are 0.
#pragma once

#include "win32/types.h"

using MMRESULT = UINT;
using MMVERSION = UINT;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

constexpr int MAXPNAMELEN = 32;

struct WAVEOUTCAPSW {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  WCHAR szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  WORD wReserved1;
  DWORD dwSupport;
};
using LPWAVEOUTCAPSW = WAVEOUTCAPSW*;

struct MIDIOUTCAPSW {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  WCHAR szPname[MAXPNAMELEN];
  WORD wTechnology;
  WORD wVoices;
  WORD wNotes;
  WORD wChannelMask;
  DWORD dwSupport;
};
using LPMIDIOUTCAPSW = MIDIOUTCAPSW*;

UINT waveOutGetNumDevs();
// Devices count from 0; an id past the last is MMSYSERR_BADDEVICEID, a null record
// MMSYSERR_INVALPARAM. At most capsSize bytes of the record are written.
MMRESULT waveOutGetDevCapsW(UINT_PTR deviceId, LPWAVEOUTCAPSW caps, UINT capsSize);
UINT midiOutGetNumDevs();
MMRESULT midiOutGetDevCapsW(UINT_PTR deviceId, LPMIDIOUTCAPSW caps, UINT capsSize);
