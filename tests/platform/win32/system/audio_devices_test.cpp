// Wave and MIDI output devices from the ALSA card files and from their settings.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "internal/system/sound_cards.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

TEST(AudioDevices, FromAlsaCards) {
  kit::TempWorld world;
  // Only pcm lines with a playback entry become wave outputs, so the capture-only 00-02 is
  // skipped. Each output is named as the device name followed by its card's name from the cards
  // file in parentheses.
  world.WriteFile("asound/cards",
                  " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                  "                      HDA Intel PCH at 0xf7f10000 irq 32\n"
                  " 1 [UMONE          ]: USB-Audio - UM-ONE\n"
                  "                      Roland UM-ONE at usb-0000:00:14.0-2, full speed\n");
  world.WriteFile("asound/pcm",
                  "00-00: ALC892 Analog : ALC892 Analog : playback 1 : capture 1\n"
                  "00-02: ALC892 Alt Analog : ALC892 Alt Analog : capture 1\n"
                  "00-03: HDMI 0 : HDMI 0 : playback 1\n");
  // A MIDI output is listed only for a midi file with an Output section, so card0's input-only
  // midi1 is skipped.
  world.WriteFile("asound/card1/midi0", "UM-ONE\n\nOutput 0\n  Tx bytes     : 0\nInput 0\n  Rx bytes     : 0\n");
  world.WriteFile("asound/card0/midi1", "Capture only\n\nInput 0\n  Rx bytes     : 0\n");

  EXPECT_EQ(win32_impl::ReadWaveOutputs(world.Path("asound")),
            (std::vector<std::string>{"ALC892 Analog (HDA Intel PCH)", "HDMI 0 (HDA Intel PCH)"}));
  EXPECT_EQ(win32_impl::ReadMidiOutputs(world.Path("asound")), std::vector<std::string>{"UM-ONE"});
  // A folder that does not exist yields empty lists rather than an error.
  EXPECT_TRUE(win32_impl::ReadWaveOutputs(world.Path("no-sound")).empty());
  EXPECT_TRUE(win32_impl::ReadMidiOutputs(world.Path("no-sound")).empty());
}

TEST(AudioDevices, CapabilitiesFromTheSettings) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_WAVE_OUT", "Lautsprecher (Realtek\u00ae Audio) und noch viel mehr Text;HDMI");
  world.SetEnv("DV_WIN32_MIDI_OUT", "");
  // With these settings the device count follows the semicolon-separated names, two here, and an
  // empty MIDI value gives no MIDI devices.
  ASSERT_EQ(waveOutGetNumDevs(), 2u);
  WAVEOUTCAPSW wave{};
  ASSERT_EQ(waveOutGetDevCapsW(0, &wave, sizeof wave), MMSYSERR_NOERROR);
  // szPname holds 32 units, so the long name is cut to 31 characters plus the terminator.
  EXPECT_EQ(std::wstring(wave.szPname), L"Lautsprecher (Realtek\u00ae Audio) u");  // 31 characters
  ASSERT_EQ(waveOutGetDevCapsW(1, &wave, sizeof wave), MMSYSERR_NOERROR);
  EXPECT_STREQ(wave.szPname, L"HDMI");
  EXPECT_EQ(waveOutGetDevCapsW(2, &wave, sizeof wave), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveOutGetDevCapsW(0, nullptr, sizeof wave), MMSYSERR_INVALPARAM);

  // A size that ends at dwFormats fills only the fields up to the name; dwSupport lies beyond that
  // size and keeps its preset 77.
  WAVEOUTCAPSW part{};
  part.dwSupport = 77;
  ASSERT_EQ(waveOutGetDevCapsW(1, &part, offsetof(WAVEOUTCAPSW, dwFormats)), MMSYSERR_NOERROR);  // only what fits
  EXPECT_STREQ(part.szPname, L"HDMI");
  EXPECT_EQ(part.dwSupport, 77u);

  EXPECT_EQ(midiOutGetNumDevs(), 0u);
  MIDIOUTCAPSW midi{};
  EXPECT_EQ(midiOutGetDevCapsW(0, &midi, sizeof midi), MMSYSERR_BADDEVICEID);
  // The changed setting takes effect on the next call, so device 0 then exists.
  world.SetEnv("DV_WIN32_MIDI_OUT", "UM-ONE");
  ASSERT_EQ(midiOutGetDevCapsW(0, &midi, sizeof midi), MMSYSERR_NOERROR);
  EXPECT_STREQ(midi.szPname, L"UM-ONE");
}

}  // namespace
