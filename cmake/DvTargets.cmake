# Compiled in batches of 16 sources: each translation unit repeats the parsing and instantiations
# of the standard library, gtest and the JSON and logging libraries, which dominates its compile
# time. Names at file scope (anonymous namespaces and statics too) must therefore be unique within
# the target.
function(dv_unity_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# One library per source folder: every .cpp under src/, public headers under include/. DEPS are
# linked privately; PUBLIC_DEPS are those whose headers the folder's public headers include.
function(dv_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT sources)
    # Headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  dv_unity_batches(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# One test executable per tested folder: every .cpp in the calling folder and in the topic
# folders named by SUBFOLDERS (other subfolders hold fixtures built on their own).
function(dv_folder_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBFOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()  # no tests written yet
  endif()
  add_executable(${name} ${sources})
  dv_unity_batches(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} dv_test_kit GTest::gtest GTest::gmock)
  dv_test_groups(${name})
endfunction()

# A stand-in of an outside library the launcher loads ("NAME.dll" in FOLDER): it links the Win32
# stand-in, the one copy of the process, as a Windows library links the system's.
function(dv_outside_library target)
  cmake_parse_arguments(ARG "" "NAME;FOLDER" "SOURCES;DEPS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  dv_unity_batches(${target})
  target_link_libraries(${target} PRIVATE dv_win32 ${ARG_DEPS})
  # The launcher frees the library; a unique symbol would keep it loaded for the rest of the process.
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_NAME} PREFIX "" SUFFIX ".dll"
                                             LIBRARY_OUTPUT_DIRECTORY ${ARG_FOLDER})
endfunction()
