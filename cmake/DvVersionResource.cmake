# dv_version_resource(target VERSION a.b.c.d [PRODUCT_VERSION a.b.c.d] [DESCRIPTION text]
#                     [TRANSLATION llllcccc | NONE] [STRINGS Name=Value ...])
#
# Gives an executable or shared library the version resource that the Win32 stand-in reads with
# GetFileVersionInfoW: an ELF section ".dvversion" whose text is described in
# platform/win32/include/win32/file_version.h. DESCRIPTION is the FileDescription string; STRINGS
# adds other strings (ProductName, CompanyName, ...). TRANSLATION NONE leaves the translation table
# out; the default is 040904b0. Texts may not hold line breaks or ';'.
function(dv_version_resource target)
  cmake_parse_arguments(ARG "" "VERSION;PRODUCT_VERSION;DESCRIPTION;TRANSLATION" "STRINGS" ${ARGN})
  set(numbers "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
  if(NOT ARG_VERSION MATCHES "${numbers}")
    message(FATAL_ERROR "dv_version_resource(${target}): VERSION must be up to four numbers joined by '.'")
  endif()
  if(DEFINED ARG_PRODUCT_VERSION AND NOT ARG_PRODUCT_VERSION MATCHES "${numbers}")
    message(FATAL_ERROR "dv_version_resource(${target}): PRODUCT_VERSION must be up to four numbers joined by '.'")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(fileType app)
  elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    set(fileType dll)
  else()
    message(FATAL_ERROR "dv_version_resource(${target}): only executables and shared libraries carry a version")
  endif()

  set(lines "dvversion 1" "FileVersion=${ARG_VERSION}" "FileType=${fileType}")
  if(DEFINED ARG_PRODUCT_VERSION)
    list(APPEND lines "ProductVersion=${ARG_PRODUCT_VERSION}")
  endif()
  if(ARG_TRANSLATION STREQUAL "NONE")
    list(APPEND lines "Translation=")
  elseif(DEFINED ARG_TRANSLATION)
    if(NOT ARG_TRANSLATION MATCHES "^[0-9A-Fa-f]+$")
      message(FATAL_ERROR "dv_version_resource(${target}): TRANSLATION must be eight hex digits or NONE")
    endif()
    list(APPEND lines "Translation=${ARG_TRANSLATION}")
  endif()
  if(DEFINED ARG_DESCRIPTION)
    list(APPEND lines "FileDescription=${ARG_DESCRIPTION}")
  endif()
  foreach(entry IN LISTS ARG_STRINGS)
    if(NOT entry MATCHES "^[^=]+=")
      message(FATAL_ERROR "dv_version_resource(${target}): STRINGS entries are Name=Value, not '${entry}'")
    endif()
    list(APPEND lines "${entry}")
  endforeach()

  set(literal "")
  foreach(line IN LISTS lines)
    if(line MATCHES "[\r\n]")
      message(FATAL_ERROR "dv_version_resource(${target}): '${line}' holds a line break")
    endif()
    string(REPLACE "\\" "\\\\" line "${line}")
    string(REPLACE "\"" "\\\"" line "${line}")
    string(APPEND literal "\n    \"${line}\\n\"")
  endforeach()

  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_dvversion.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT
"// Written by dv_version_resource: the version the Win32 stand-in reads from this file.
__attribute__((section(\".dvversion\"), used, retain)) static const char dvVersionText[] =@literal@;
" @ONLY)
  target_sources(${target} PRIVATE "${source}")
endfunction()
