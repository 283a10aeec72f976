// Zip archives written byte by byte, for layouts minizip's writer never produces: sizes carried
// only in the zip64 extra field, and archives without entries.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// One stored entry whose 32-bit size fields hold 0xFFFFFFFF in both headers, with the sizes in
// the zip64 extra field: the uncompressed size is declaredSize, the stored data is content.
std::string Zip64StoredArchive(const std::string& name, const std::string& content, std::uint64_t declaredSize);

// An archive of no entries: the end-of-central-directory record alone.
std::string EmptyArchive();

}  // namespace GAMELAUNCHER
