/*
 * Implements a shell link COM object that holds its fields in memory and persists them to a text
 * file through ParseShellLink and FormatShellLink. Setters validate and store into fields_, and
 * getters copy out with truncation. Load replaces fields_ only after the whole file parses. Saving
 * writes a temporary file beside the target, flushes it and renames it over the target, keeping
 * the Win32 last error across cleanup so LastErrorResult can turn it into an HRESULT.
 */
#include "win32/shell_link.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "internal/shell/com_classes.h"
#include "internal/shell/com_object.h"
#include "internal/shell/shell_link_file.h"
#include "win32/error.h"
#include "win32/files.h"
#include "win32/handles.h"

namespace win32_impl {
namespace {

HRESULT LastErrorResult() {
  DWORD error = GetLastError();
  // HRESULT_FROM_WIN32(ERROR_SUCCESS) is S_OK, so a failure that left no error code is reported as
  // ERROR_INVALID_FUNCTION rather than as success.
  return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : ERROR_INVALID_FUNCTION);
}

HRESULT Store(LPCWSTR text, size_t limit, std::wstring& field) {
  if (!text) return E_INVALIDARG;
  std::wstring value(text);
  // The limit counts wide characters; on rejection the stored field keeps its old value.
  if (value.size() > limit) return E_INVALIDARG;
  field = std::move(value);
  return S_OK;
}

HRESULT CopyOut(const std::wstring& field, LPWSTR buffer, int cch) {
  if (!buffer || cch <= 0) return E_INVALIDARG;
  // Truncates to cch - 1 characters and still returns S_OK. For example, a 7-character field with
  // cch 5 yields the first 4 characters and a terminator.
  size_t count = field.size() < static_cast<size_t>(cch) ? field.size() : static_cast<size_t>(cch) - 1;
  field.copy(buffer, count);
  buffer[count] = L'\0';
  return S_OK;
}

bool ReadLinkFile(LPCWSTR fileName, std::string& text) {
  HANDLE file =
      CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size);
  // Files over kLinkFileLimit are refused before any buffer is allocated, so the size always fits
  // the single ReadFile below.
  if (ok && size.QuadPart > static_cast<LONGLONG>(kLinkFileLimit)) {
    SetLastError(ERROR_BAD_FORMAT);
    ok = false;
  }
  DWORD read = 0;
  if (ok) {
    text.assign(static_cast<size_t>(size.QuadPart), '\0');
    ok = ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    text.resize(read);
  }
  // CloseHandle may overwrite the last error, so the code from the failed step is saved and
  // restored for the caller.
  DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return ok;
}

// A name beside the link that no other save uses at the same time.
std::wstring TemporaryNameBeside(const std::wstring& link) {
  static std::atomic<unsigned> counter{0};
  size_t separator = link.find_last_of(L"\\/");
  std::wstring folder = separator == std::wstring::npos ? L"" : link.substr(0, separator + 1);
  // The process id and a per-process counter keep concurrent saves apart. CREATE_NEW in
  // WriteLinkFile fails instead of overwriting if the name is still taken.
  return folder + L".dvlnk-" + std::to_wstring(getpid()) + L"-" + std::to_wstring(counter++) + L".tmp";
}

bool WriteWhole(HANDLE file, const std::string& text) {
  DWORD written = 0;
  // Flushing before the rename means the target is only replaced by content already written out.
  return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && FlushFileBuffers(file);
}

bool WriteLinkFile(const std::wstring& fileName, const std::string& text) {
  std::wstring temporary = TemporaryNameBeside(fileName);
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = WriteWhole(file, text);
  DWORD error = GetLastError();
  CloseHandle(file);
  if (written && MoveFileExW(temporary.c_str(), fileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  // The error comes from the write when writing failed, and from MoveFileExW when only the rename
  // failed. The temporary file is then removed.
  if (written) error = GetLastError();
  DeleteFileW(temporary.c_str());
  SetLastError(error);
  return false;
}

// Reference counted; the private destructor means only Release, at count zero, deletes it.
class ShellLink final : public IShellLinkW, public IPersistFile {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown is answered with the IShellLinkW base, so every request for it gives the same
    // pointer.
    if (riid == IID_IUnknown || riid == IID_IShellLinkW) {
      *object = static_cast<IShellLinkW*>(this);
    } else if (riid == IID_IPersistFile) {
      *object = static_cast<IPersistFile*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetPath(LPWSTR file, int cch, WIN32_FIND_DATAW* findData, DWORD) override {
    // Returning find data is not supported, so any non-null findData is rejected.
    if (findData) return E_INVALIDARG;
    HRESULT result = CopyOut(fields_.path, file, cch);
    // An empty path reports S_FALSE after writing an empty string.
    return result == S_OK && fields_.path.empty() ? S_FALSE : result;
  }
  HRESULT SetPath(LPCWSTR file) override { return Store(file, kLinkPathLimit, fields_.path); }
  HRESULT GetArguments(LPWSTR arguments, int cch) override { return CopyOut(fields_.arguments, arguments, cch); }
  HRESULT SetArguments(LPCWSTR arguments) override { return Store(arguments, kLinkInfoLimit, fields_.arguments); }
  HRESULT GetWorkingDirectory(LPWSTR folder, int cch) override {
    return CopyOut(fields_.workingDirectory, folder, cch);
  }
  HRESULT SetWorkingDirectory(LPCWSTR folder) override {
    return Store(folder, kLinkPathLimit, fields_.workingDirectory);
  }
  HRESULT GetIconLocation(LPWSTR iconPath, int cch, int* iconIndex) override {
    if (!iconIndex) return E_INVALIDARG;
    HRESULT result = CopyOut(fields_.iconPath, iconPath, cch);
    // The index is written only when the path copy succeeded.
    if (result == S_OK) *iconIndex = fields_.iconIndex;
    return result;
  }
  HRESULT SetIconLocation(LPCWSTR iconPath, int iconIndex) override {
    HRESULT result = Store(iconPath, kLinkPathLimit, fields_.iconPath);
    if (result == S_OK) fields_.iconIndex = iconIndex;
    return result;
  }
  HRESULT GetDescription(LPWSTR description, int cch) override {
    return CopyOut(fields_.description, description, cch);
  }
  HRESULT SetDescription(LPCWSTR description) override {
    return Store(description, kLinkInfoLimit, fields_.description);
  }
  HRESULT GetHotkey(WORD* hotkey) override {
    if (!hotkey) return E_INVALIDARG;
    *hotkey = fields_.hotkey;
    return S_OK;
  }
  HRESULT SetHotkey(WORD hotkey) override {
    fields_.hotkey = hotkey;
    return S_OK;
  }
  HRESULT GetShowCmd(int* showCmd) override {
    if (!showCmd) return E_INVALIDARG;
    *showCmd = fields_.showCmd;
    return S_OK;
  }
  HRESULT SetShowCmd(int showCmd) override {
    fields_.showCmd = showCmd;
    return S_OK;
  }

  HRESULT Load(LPCOLESTR fileName, DWORD mode) override {
    // Only the low two access bits are checked; the value 3 is above STGM_READWRITE and is
    // rejected.
    if (!fileName || (mode & 0x3) > STGM_READWRITE) return E_INVALIDARG;
    std::string text;
    if (!ReadLinkFile(fileName, text)) return LastErrorResult();
    // ParseShellLink leaves fields_ untouched on failure, so a bad file keeps the previous link
    // contents.
    if (!ParseShellLink(text, fields_)) return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    currentFile_ = fileName;
    return S_OK;
  }
  HRESULT Save(LPCOLESTR fileName, BOOL remember) override {
    // A null name falls back to the file last loaded or remembered. A non-null empty name gives
    // ERROR_PATH_NOT_FOUND at the next check.
    if (!fileName && currentFile_.empty()) return E_INVALIDARG;
    std::wstring target = fileName ? fileName : currentFile_;
    if (target.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    if (!WriteLinkFile(target, FormatShellLink(fields_))) return LastErrorResult();
    // The name is remembered only when given explicitly with remember set; saving to currentFile_
    // leaves it as it is.
    if (fileName && remember) currentFile_ = target;
    return S_OK;
  }

 private:
  ~ShellLink() = default;

  ComRefCount references_;
  ShellLinkFields fields_;
  std::wstring currentFile_;
};

}  // namespace

HRESULT CreateShellLink(REFIID riid, void** object) { return HandOut(new ShellLink(), riid, object); }

}  // namespace win32_impl
