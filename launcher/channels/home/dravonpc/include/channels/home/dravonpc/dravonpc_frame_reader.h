// The Dravon PC hall's frames cut out of the link's reads. The hall writes each frame with one
// send, but TCP may split a large one over reads or join two in one, so frames are put back
// together by their header. A frame whose announced length runs past its read is first taken as
// it came, when that already holds a whole JSON object (the hall wrote a length larger than its
// body); only otherwise is the rest awaited. A header that cannot be one makes the reader start
// afresh (LengthHeaderFrameReader).
//
// Threads: a reader belongs to the thread that feeds it.
#pragma once

#include <functional>
#include <string_view>

#include "channels/home/dravonpc/dravonpc_frames.h"
#include "core/base/halls/hall_frame_readers.h"

namespace GAMELAUNCHER {

class DravonPcFrameReader {
 public:
  DravonPcFrameReader();

  // Hands onFrame every frame these bytes give, in order, each decoded with key as it stands at
  // that moment (a frame may set the key the next one is enciphered under). True when bytes that
  // make no frame were dropped.
  bool Feed(std::string_view bytes, const std::string& key, const std::function<void(const DravonPcFrame&)>& onFrame);

 private:
  LengthHeaderFrameReader frames_;
};

}  // namespace GAMELAUNCHER
