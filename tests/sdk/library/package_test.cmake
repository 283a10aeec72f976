# Installs the built library's package into a fresh prefix, builds the one-file host in
# HOST_SOURCE against it with find_package(pelmorsdkpc), and runs the host.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --component pelmorsdkpc --prefix ${prefix})
foreach(file include/pelmorsdkpc/pelmor_sdk.h lib/cmake/pelmorsdkpc/pelmorsdkpcConfig.cmake
             lib/cmake/pelmorsdkpc/pelmorsdkpcConfigVersion.cmake lib/cmake/pelmorsdkpc/pelmorsdkpcTargets.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()

# A sanitized library needs a sanitized host (its runtime must be loaded first).
set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=address,undefined")
endif()
run("host configure" ${CMAKE_COMMAND} -S ${HOST_SOURCE} -B ${WORK_DIR}/host -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_FLAGS=${flags}
    -DCMAKE_EXE_LINKER_FLAGS=${flags} -Dpelmorsdkpc_DIR=${prefix}/lib/cmake/pelmorsdkpc)
run("host build" ${CMAKE_COMMAND} --build ${WORK_DIR}/host)
run("host run" ${WORK_DIR}/host/package_host)
