# Run after a test executable is built (cmake -P): lists its tests and writes the ctest entries of
# its groups to OUTPUT. Inputs: EXECUTABLE, TARGET, WORKING_DIRECTORY, OUTPUT.
set(kTestsPerProcess 6)
set(kSecondsPerTest 300)

execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
                WORKING_DIRECTORY ${WORKING_DIRECTORY}
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE result
                TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# "Suite." lines, each followed by its "  Test" lines; either may end with a "# ..." comment.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(content "")
foreach(suite IN LISTS suites)
  set(count ${count_${suite}})
  math(EXPR parts "(${count} + ${kTestsPerProcess} - 1) / ${kTestsPerProcess}")
  math(EXPR last "${parts} - 1")
  foreach(part RANGE ${last})
    # Suite names are unique within an executable only.
    set(name "${TARGET}:${suite}")
    if(parts GREATER 1)
      math(EXPR number "${part} + 1")
      string(APPEND name "#${number}")
    endif()
    math(EXPR tests_in_part "(${count} - ${part} + ${parts} - 1) / ${parts}")
    math(EXPR timeout "${tests_in_part} * ${kSecondsPerTest}")
    string(APPEND content
           "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
           " TIMEOUT ${timeout}")
    if(parts GREATER 1)
      string(APPEND content " ENVIRONMENT \"GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${part}\"")
    endif()
    string(APPEND content ")\n")
  endforeach()
endforeach()
file(WRITE ${OUTPUT} "${content}")
