/*
 * Turns the hall's byte stream into decoded frames. The length-header splitter frames_ yields
 * whole frames, each decoded with the link key and passed to onFrame. A held partial frame is
 * decoded too, and delivered early when its text already parses as a JSON object.
 */
#include "channels/home/dravonpc/dravonpc_frame_reader.h"

#include <string>

#include "channels/home/dravonpc/dravonpc_settings.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

DravonPcFrameReader::DravonPcFrameReader()
    : frames_(LengthHeaderLayout{kDravonPcHeaderSize, 8, kDravonPcMaxBody, kDravonPcVersion}) {}

bool DravonPcFrameReader::Feed(std::string_view bytes, const std::string& key,
                               const std::function<void(const DravonPcFrame&)>& onFrame) {
  const HallFrames got = frames_.Feed(bytes);
  for (const std::string& frame : got.frames) onFrame(DecodeDravonPcFrame(frame, key));
  const std::string_view cutShort = frames_.CutShort();
  if (cutShort.empty()) return got.dropped;
  const DravonPcFrame asItCame = DecodeDravonPcFrame(std::string(cutShort), key);
  Json::Value message;
  if (ParseJsonObject(asItCame.text, message)) {
    // The held bytes are dropped so the same message is not delivered again when more bytes come.
    frames_.DropHeld();
    onFrame(asItCame);
  }
  return got.dropped;
}

}  // namespace GAMELAUNCHER
