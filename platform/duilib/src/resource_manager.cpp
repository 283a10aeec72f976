/*
 * Keeps the process-wide resource index (id to relative path) and the text table of the current
 * language, both behind one mutex. LoadResource parses an index XML under the resource folder into
 * the file map. GetFilePath and ReadResource resolve ids against that map only while the resource
 * kind is UILIB_FILE. ReloadText reads the language resource named by the current language,
 * replaces the text table and has every registered window apply texts again. GetText falls back to
 * the id itself when no text is found.
 */
#include "duilib/resource_manager.h"

#include <map>
#include <mutex>

#include <pugixml.hpp>

#include "duilib/paint_manager.h"
#include "internal/resource_files.h"
#include "internal/text_or_empty.h"
#include "internal/toolkit_messages.h"
#include "internal/utf.h"
#include "internal/window_registry.h"

using namespace duilib_impl;

namespace DuiLib {
namespace {

struct Tables {
  std::mutex lock;
  std::map<std::wstring, std::wstring> files;  // resource id -> path under the resource folder
  std::map<std::wstring, std::wstring> texts;  // text id -> text of the current language
  std::wstring language;
};

Tables& Global() {
  static Tables tables;
  return tables;
}

// Items with no name or no path are dropped. For a duplicate id, emplace keeps the first path.
void AddItem(const pugi::xml_node& item, std::map<std::wstring, std::wstring>& files) {
  std::wstring id = Utf8ToWide(item.attribute("name").value());
  std::wstring path = ForwardSlashes(Utf8ToWide(item.attribute("path").value()));
  if (!id.empty() && !path.empty()) files.emplace(id, path);
}

}  // namespace

CResourceManager* CResourceManager::GetInstance() {
  static CResourceManager manager;
  return &manager;
}

bool CResourceManager::LoadResource(LPCTSTR pstrIndexFile) {
  // Clearing first means a failed load leaves an empty index, not a stale one.
  ResetResourceMap();
  if (CPaintManagerUI::GetResourceType() != UILIB_FILE || !pstrIndexFile) return false;
  std::string bytes;
  if (!ReadWholeFile(CPaintManagerUI::GetResourcePath() + ForwardSlashes(pstrIndexFile), bytes)) return false;
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) return false;
  std::map<std::wstring, std::wstring> files;
  // Item elements are read either directly under the root or one level down inside any other
  // child. For example, <Res><Item/><Images><Item/></Images></Res> yields both items.
  for (pugi::xml_node node : document.document_element().children()) {
    if (std::string(node.name()) == "Item") {
      AddItem(node, files);
    } else {
      for (pugi::xml_node item : node.children("Item")) AddItem(item, files);
    }
  }
  // The map is built outside the lock and swapped in under it, so a reader never sees it half
  // filled.
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().files = std::move(files);
  return true;
}

void CResourceManager::ResetResourceMap() {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().files.clear();
}

std::wstring CResourceManager::GetFilePath(LPCTSTR pstrId) const {
  if (CPaintManagerUI::GetResourceType() != UILIB_FILE) return {};
  std::wstring relative;
  {
    std::lock_guard<std::mutex> guard(Global().lock);
    auto found = Global().files.find(OrEmpty(pstrId));
    if (found == Global().files.end()) return {};
    relative = found->second;
  }
  // The lock is released before the folder is read from the settings. For example, folder "/res/"
  // and entry "img/a.png" give "/res/img/a.png".
  return CPaintManagerUI::GetResourcePath() + relative;
}

bool CResourceManager::ReadResource(LPCTSTR pstrId, std::string& bytes) const {
  std::wstring path = GetFilePath(pstrId);
  return !path.empty() && ReadWholeFile(path, bytes);
}

void CResourceManager::SetLanguage(LPCTSTR pstrName) {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().language = OrEmpty(pstrName);
}

std::wstring CResourceManager::GetLanguage() const {
  std::lock_guard<std::mutex> guard(Global().lock);
  return Global().language;
}

// Expects <texts><text id="...">...</text></texts>. Empty text gives an empty table and returns
// true. Bad XML or a different root empties the table and returns false. Entries with no id are
// skipped, and for duplicates the first text is kept.
bool CResourceManager::LoadLanguage(const std::string& text) {
  std::map<std::wstring, std::wstring> texts;
  bool ok = true;
  if (!text.empty()) {
    pugi::xml_document document;
    ok = document.load_buffer(text.data(), text.size()) && std::string(document.document_element().name()) == "texts";
    if (ok) {
      for (pugi::xml_node entry : document.document_element().children("text")) {
        std::wstring id = Utf8ToWide(entry.attribute("id").value());
        if (!id.empty()) texts.emplace(id, Utf8ToWide(entry.text().get()));
      }
    }
  }
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().texts = ok ? std::move(texts) : std::map<std::wstring, std::wstring>();
  return ok;
}

std::wstring CResourceManager::GetText(LPCTSTR pstrId) const {
  std::wstring id = OrEmpty(pstrId);
  std::lock_guard<std::mutex> guard(Global().lock);
  auto found = Global().texts.find(id);
  // An id with no text comes back unchanged, so an untranslated control shows its id.
  return found == Global().texts.end() ? id : found->second;
}

void CResourceManager::ReloadText() {
  std::wstring language = GetLanguage();
  // With no language set, the table is left as it is, but windows still apply texts again. If the
  // language resource cannot be read, text stays empty and LoadLanguage empties the table.
  if (!language.empty()) {
    std::string text;
    ReadResource(language.c_str(), text);
    LoadLanguage(text);
  }
  DWORD self = GetCurrentThreadId();
  for (const LiveWindow& window : LiveWindows()) {
    // Managers on this thread are called directly. Windows of other threads are sent
    // kApplyTextsMessage instead of being called from here.
    if (window.threadId == self) {
      window.manager->ApplyLanguageTexts();
    } else {
      PostMessageW(window.hwnd, kApplyTextsMessage, 0, 0);
    }
  }
}

void CResourceManager::ResetTextMap() {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().texts.clear();
}

}  // namespace DuiLib
