// Writes an installation's res/data/init.dat from a JSON file through the kit's writer, for the
// demo and anyone laying out an installation by hand:
//   write_init_data APP_FOLDER JSON_FILE
// An init.dat already there is kept (exit 0, nothing written). Exit 1: the JSON file cannot be read
// or holds no JSON object, or init.dat could not be written; 2: wrong arguments.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/init_data.h"

namespace {

namespace fs = std::filesystem;

int Write(const std::string& appFolder, const std::string& jsonFile) {
  const fs::path target = fs::path(appFolder) / "res" / "data" / "init.dat";
  std::error_code error;
  if (fs::exists(target, error)) {
    std::cout << "kept " << target.string() << "\n";
    return 0;
  }
  std::ifstream in(jsonFile, std::ios::binary);
  if (!in) {
    std::cerr << "write_init_data: cannot read " << jsonFile << "\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!nlohmann::json::parse(text, nullptr, false).is_object()) {
    std::cerr << "write_init_data: " << jsonFile << " holds no JSON object\n";
    return 1;
  }
  const std::string written = kit::WriteInitData(appFolder, text);
  if (fs::file_size(written, error) == 0 || error) {
    std::cerr << "write_init_data: cannot write " << written << "\n";
    return 1;
  }
  std::cout << "wrote " << written << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_init_data APP_FOLDER JSON_FILE\n";
    return 2;
  }
  return Write(argv[1], argv[2]);
}
