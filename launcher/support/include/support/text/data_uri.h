// Data URIs of image files ("data:image/", the type, ";base64," and the base64 of the file), for
// web pages that show an image without a file address. "" means no image.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The type is the text after the path's last "." in lower case ("svg" becomes "svg+xml"); "" when
// there is no "." past the first character, the file cannot be opened, or it is empty or larger
// than 10 MiB.
std::string ImageFileToDataUri(const std::wstring& path);
// The data URI of the whole file with the given type; "" when it cannot be opened.
std::string FileToDataUri(std::wstring path, std::string type);
std::string FileToDataUriA(std::string path, std::string type);

}  // namespace GAMELAUNCHER
