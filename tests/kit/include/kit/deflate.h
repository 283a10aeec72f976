// zlib compression for fixtures: raw deflate as zip entries hold it, gzip as HTTP bodies carry it.
#pragma once

#include <string>

namespace kit {

std::string RawDeflate(const std::string& data);
std::string Gzip(const std::string& data);

}  // namespace kit
