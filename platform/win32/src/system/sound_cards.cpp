/*
 * Lists sound outputs from the ALSA files under /proc/asound, or from semicolon-separated lists in
 * DV_WIN32_WAVE_OUT and DV_WIN32_MIDI_OUT when those are set. CardNames maps card numbers to names
 * from the cards file. ReadWaveOutputs takes each playback line of the pcm file and appends its
 * card's name in parentheses, and ReadMidiOutputs scans each named card's midi entries for an
 * Output line and lists the entry's first line.
 */
#include "internal/system/sound_cards.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "internal/files/device_files.h"

namespace win32_impl {
namespace {

constexpr const char* kAsound = "/proc/asound";

// Card number -> name, from lines such as " 0 [PCH            ]: HDA-Intel - HDA Intel PCH".
std::map<int, std::string> CardNames(const std::string& root) {
  std::map<int, std::string> names;
  for (const std::string& line : ReadLines(root + "/cards")) {
    int card = -1;
    size_t dash = line.find("]: ");
    // Only lines that start with a number and contain "]: " name a card; all other lines are
    // skipped.
    if (std::sscanf(line.c_str(), " %d [", &card) != 1 || dash == std::string::npos) continue;
    size_t name = line.find(" - ", dash);
    // The name is the text after the first " - " past the bracket, or empty if there is none; the
    // example above gives "HDA Intel PCH".
    names[card] = name == std::string::npos ? "" : line.substr(name + 3);
  }
  return names;
}

// "midi<D>": a raw MIDI device of the card.
bool IsRawMidiEntry(const std::string& entry) {
  // At least one digit must follow "midi": "midi0" passes, while "midi" and "midiC0" fail.
  return entry.size() > 4 && entry.compare(0, 4, "midi") == 0 &&
         entry.find_first_not_of("0123456789", 4) == std::string::npos;
}

std::vector<std::string> Setting(const char* variable, std::vector<std::string> (*read)(const std::string&)) {
  const char* given = std::getenv(variable);
  // A set variable replaces the file scan entirely, even when it lists nothing useful.
  return given ? SplitList(given, ';') : read(kAsound);
}

}  // namespace

std::vector<std::string> ReadWaveOutputs(const std::string& root) {
  std::map<int, std::string> cards = CardNames(root);
  std::vector<std::string> outputs;
  // "00-00: ALC892 Analog : ALC892 Analog : playback 1 : capture 1"
  for (const std::string& line : ReadLines(root + "/pcm")) {
    int card = -1;
    int device = -1;
    bool playback =
        std::sscanf(line.c_str(), "%d-%d:", &card, &device) == 2 && line.find(" : playback ") != std::string::npos;
    if (!playback) continue;
    size_t nameStart = line.find(" : ");
    size_t nameEnd = line.find(" : ", nameStart + 3);
    // The name lies between the first two " : " separators; the example gives "ALC892 Analog",
    // listed as "ALC892 Analog (HDA Intel PCH)" when card 0 has that name.
    std::string name = line.substr(nameStart + 3, nameEnd - nameStart - 3);
    auto cardName = cards.find(card);
    // A card missing from the cards file, or named with an empty string, leaves the device name
    // bare.
    bool named = cardName != cards.end() && !cardName->second.empty();
    outputs.push_back(named ? name + " (" + cardName->second + ")" : name);
  }
  return outputs;
}

std::vector<std::string> ReadMidiOutputs(const std::string& root) {
  std::vector<std::string> outputs;
  for (const auto& card : CardNames(root)) {
    std::string folder = root + "/card" + std::to_string(card.first);
    for (const std::string& entry : ListFolder(folder)) {
      if (!IsRawMidiEntry(entry)) continue;
      std::vector<std::string> lines = ReadLines(folder + "/" + entry);
      bool output = false;
      // compare on a line shorter than six characters compares the whole line, so only lines
      // beginning with "Output" match.
      for (const std::string& line : lines) output = output || line.compare(0, 6, "Output") == 0;
      // lines cannot be empty here because one of its lines set output; the first line is what
      // gets listed.
      if (output) outputs.push_back(lines.front());
    }
  }
  return outputs;
}

std::vector<std::string> WaveOutputs() { return Setting("DV_WIN32_WAVE_OUT", ReadWaveOutputs); }
std::vector<std::string> MidiOutputs() { return Setting("DV_WIN32_MIDI_OUT", ReadMidiOutputs); }

}  // namespace win32_impl
