// The batches the reporters post: the oldest queued texts, sent as a JSON array written by hand.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace GAMELAUNCHER {

// Moves the first `most` texts (all when fewer) from queue into batch, replacing what batch held;
// returns how many moved.
std::size_t TakeOldest(std::vector<std::string>& queue, std::size_t most, std::vector<std::string>& batch);

// "[", the texts joined by ",", "]"; each text as it stands, its own line feed included.
std::string JoinBatch(const std::vector<std::string>& batch);

}  // namespace GAMELAUNCHER
