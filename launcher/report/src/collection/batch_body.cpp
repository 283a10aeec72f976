/*
 * Batch helpers: TakeOldest moves up to a given number of texts off the front of a queue, and
 * JoinBatch puts a batch's texts, unchanged, between square brackets with commas.
 */
#include "report/collection/batch_body.h"

#include <algorithm>
#include <iterator>

namespace GAMELAUNCHER {

// Replaces batch's contents, keeping order. A queue of 5 with most 3 moves the first three and
// leaves two; most 0 or an empty queue returns 0.
std::size_t TakeOldest(std::vector<std::string>& queue, std::size_t most, std::vector<std::string>& batch) {
  const auto count = static_cast<std::ptrdiff_t>(std::min(queue.size(), most));
  batch.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.begin() + count));
  queue.erase(queue.begin(), queue.begin() + count);
  return static_cast<std::size_t>(count);
}

// Texts a and b give "[a,b]"; an empty batch gives "[]".
std::string JoinBatch(const std::vector<std::string>& batch) {
  std::string body = "[";
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (i > 0) body += ',';
    body += batch[i];
  }
  body += ']';
  return body;
}

}  // namespace GAMELAUNCHER
