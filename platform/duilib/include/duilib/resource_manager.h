// The toolkit's one resource manager: the skin index, resources by id, and the language texts.
//
// The skin index (such as "res.xml" in the resource folder) maps resource ids to files under the
// resource folder; every "Item" element of the root or of a group element below it counts:
//   <Res><xml><Item name="XML_MSGBOX" path="xml/msgbox.xml"/></xml></Res>
// A language file holds the texts of one language by id:
//   <texts><text id="Notice">Notice</text></texts>
//
// All members may be called from any thread.
#pragma once

#include <string>

#include "duilib/types.h"

namespace DuiLib {

class CResourceManager {
 public:
  static CResourceManager* GetInstance();

  // Reads the skin index from the file under the resource folder and replaces the previous one.
  // False (and an empty index) when the file cannot be read or parsed.
  bool LoadResource(LPCTSTR pstrIndexFile);
  void ResetResourceMap();
  // The full path of the file registered under the id; "" when there is none.
  std::wstring GetFilePath(LPCTSTR pstrId) const;
  // The bytes of the file registered under the id; false when there is none or it cannot be read.
  bool ReadResource(LPCTSTR pstrId, std::string& bytes) const;

  // The name of the current language (its resource id); "" until set.
  void SetLanguage(LPCTSTR pstrName);
  std::wstring GetLanguage() const;
  // Replaces the texts with those of a language file's content (UTF-8). An empty content gives no
  // texts; content that is not a language file gives no texts and false.
  bool LoadLanguage(const std::string& text);
  // The current language's text of the id, or the id itself when there is none.
  std::wstring GetText(LPCTSTR pstrId) const;
  // Reads the current language's file again (when a language name is set) and lets every window
  // of the process show the new texts (those of other threads when they next run their loop).
  void ReloadText();
  void ResetTextMap();

 private:
  CResourceManager() = default;
};

}  // namespace DuiLib
