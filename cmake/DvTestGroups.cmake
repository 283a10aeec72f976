# Registers a gtest executable with ctest as one test per gtest suite, a suite of more than
# kTestsPerProcess tests as several parts (gtest's sharding). A sanitized test process costs about
# half a CPU-second to start and end; one process per test paid that for every test.
set(DV_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/DvListTestGroups.cmake)

function(dv_test_groups target)
  set(groups_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${target}> -D TARGET=${target}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D OUTPUT=${groups_file}
            -P ${DV_TEST_GROUPS_SCRIPT}
    BYPRODUCTS ${groups_file}
    VERBATIM)
  # ctest reads the list the last build wrote; before the first build it says so.
  file(WRITE ${include_file}
       "if(EXISTS \"${groups_file}\")\n"
       "  include(\"${groups_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
