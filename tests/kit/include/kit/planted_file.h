// What a hostile user may leave where the launcher keeps a file of its own: a link to a file or a
// folder outside, a named pipe, a link to the zero device (no end), a sparse file of 1 GiB. The
// tests of every reader and writer of such a place run through the same table.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/named_pipe.h"

namespace kit {

enum class Plant { kLinkToFile, kLinkToFolder, kNamedPipe, kLinkToZeroDevice, kSparseGiB };

inline constexpr Plant kAllPlants[] = {Plant::kLinkToFile, Plant::kLinkToFolder, Plant::kNamedPipe,
                                      Plant::kLinkToZeroDevice, Plant::kSparseGiB};

const char* PlantName(Plant plant);

// One plant at path (its folders made), with the file and the folder outside, in outsideFolder,
// that the links lead to.
class PlantedFile {
 public:
  PlantedFile(Plant plant, std::string path, const std::string& outsideFolder);
  PlantedFile(const PlantedFile&) = delete;
  PlantedFile& operator=(const PlantedFile&) = delete;

  Plant plant() const { return plant_; }
  const std::string& path() const { return path_; }
  const std::string& outsideFile() const { return outsideFile_; }
  const std::string& outsideFolder() const { return outsideFolder_; }

  // True when the outside file and folder hold what they held when planted (bytes, mode, names).
  bool OutsideUnchanged() const;
  // Runs the call and tells whether it returned; on the named pipe, whether it returned within a
  // generous deadline without a writer (kit::NamedPipe), so that a call waiting there fails the
  // test instead of hanging it.
  bool Returns(const std::function<void()>& call) const;

 private:
  Plant plant_;
  std::string path_;
  std::string outsideFile_;
  std::string outsideFolder_;
  std::unique_ptr<NamedPipe> pipe_;
};

}  // namespace kit
