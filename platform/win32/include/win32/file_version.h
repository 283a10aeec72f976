// Version resources of files.
//
// A Windows file keeps its version in a resource; here a program or library built by us carries it
// in an ELF section named ".dvversion", written by the CMake function dv_version_resource
// (cmake/DvVersionResource.cmake). The section holds UTF-8 text ended by a zero byte: the first
// line is "dvversion 1", every other line "Name=Value":
//   FileVersion, ProductVersion  up to four numbers 0-65535 joined by '.' (missing ones are 0): the
//                                numbers of the fixed block, and strings of the same name too;
//                                FileVersion is required, ProductVersion defaults to it;
//   FileType                     "app" (the default) or "dll";
//   Translation                  language and code page as eight hex digits (default 040904b0);
//                                empty for a resource without a translation table;
//   any other name               a string of the one string table (FileDescription, ...).
// A name given twice counts the first time. The system libraries "kernel32.dll", "kernelbase.dll"
// and "ntdll.dll" have no file here; asked for by those bare names they carry the Windows version
// the stand-in reports (win32/os_version.h).
#pragma once

#include "win32/types.h"

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;
constexpr DWORD VOS_NT_WINDOWS32 = 0x00040004;
constexpr DWORD VFT_APP = 0x00000001;
constexpr DWORD VFT_DLL = 0x00000002;

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// The file: a path (drive letters map through the drive table), or a bare name, looked for as
// LoadLibraryW looks for one (beside the executable, the SetDllDirectoryW folder, the current
// folder). The size of the version information, 0 on failure: ERROR_FILE_NOT_FOUND and the other
// file errors, ERROR_BAD_FORMAT for a file that is not ELF, ERROR_RESOURCE_TYPE_NOT_FOUND for one
// without a version, ERROR_INVALID_DATA for a version text that breaks the rules above. handle
// (may be null) is set to 0.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle);
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Writes the version information into data (length bytes; less than the size cuts it, and the
// queries then find only what was kept). handle is not used.
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD length, LPVOID data);
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// Points into the block: "\" gives the VS_FIXEDFILEINFO (length: its size in bytes);
// "\VarFileInfo\Translation" the translations, each a language WORD followed by a code page WORD
// (length in bytes); "\StringFileInfo\llllcccc\Name" the string (length in characters with the
// terminator; UTF-8 bytes for the A form). Names and hex digits compare without case. FALSE, with
// value null and length 0, when the block holds no such value.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* value, UINT* length);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length);
