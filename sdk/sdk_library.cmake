# The shared library pelmorsdkpc: the three layers linked in whole, only the class
# PelmorSDKPC::PelmorSDK exported (the layers are built hidden, and the static libraries they use
# are kept out of the dynamic symbol table). Installed with a CMake package, so a host does
# find_package(pelmorsdkpc) and links pelmorsdkpc::pelmorsdkpc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
find_package(nlohmann_json REQUIRED)  # the host includes it for trackEvent's parameter

set(PLSDK_VERSION 1.0.1)
file(GLOB pelmorsdkpc_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
add_library(pelmorsdkpc SHARED ${pelmorsdkpc_sources})
add_library(pelmorsdkpc::pelmorsdkpc ALIAS pelmorsdkpc)
target_include_directories(pelmorsdkpc PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(pelmorsdkpc PUBLIC nlohmann_json::nlohmann_json PRIVATE sdk_core)
# Every object of the layers goes in, not only those the exported class reaches (a layer with
# no source yet is headers only and has no archive).
set(whole_layers "")
foreach(layer sdk_core sdk_tracking sdk_base)
  list(APPEND whole_layers "$<$<STREQUAL:$<TARGET_PROPERTY:${layer},TYPE>,STATIC_LIBRARY>:$<TARGET_FILE:${layer}>>")
endforeach()
target_link_options(pelmorsdkpc PRIVATE LINKER:--whole-archive ${whole_layers} LINKER:--no-whole-archive
                    LINKER:--exclude-libs,ALL LINKER:--no-undefined)
# Beside dvLauncher in the build's program folder, as the SDK's library sits beside its host.
set_target_properties(pelmorsdkpc PROPERTIES VERSION ${PLSDK_VERSION} SOVERSION 1 EXPORT_NAME pelmorsdkpc
                                             LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                                             INSTALL_RPATH $ORIGIN)
dv_version_resource(pelmorsdkpc VERSION ${PLSDK_VERSION}.1 PRODUCT_VERSION ${PLSDK_VERSION}
                    DESCRIPTION "Pelmor SDK for PC" STRINGS ProductName=pelmorsdkpc CompanyName=Pelmor)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/pelmorsdkpc)
install(TARGETS pelmorsdkpc EXPORT pelmorsdkpcTargets COMPONENT pelmorsdkpc
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/pelmorsdkpc DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT pelmorsdkpc)
install(EXPORT pelmorsdkpcTargets NAMESPACE pelmorsdkpc:: DESTINATION ${package_dir} COMPONENT pelmorsdkpc)
configure_package_config_file(cmake/pelmorsdkpcConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/pelmorsdkpcConfig.cmake
                              INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/pelmorsdkpcConfigVersion.cmake VERSION ${PLSDK_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pelmorsdkpcConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/pelmorsdkpcConfigVersion.cmake
        DESTINATION ${package_dir} COMPONENT pelmorsdkpc)

# The same package for this build tree: find_package(pelmorsdkpc) in a later folder (dvLauncher)
# finds it here. Inside this project the config's guard keeps the alias above, so the host links
# the real target and builds after it; outside it the exported build-tree targets are used.
export(EXPORT pelmorsdkpcTargets NAMESPACE pelmorsdkpc:: FILE ${CMAKE_CURRENT_BINARY_DIR}/pelmorsdkpcTargets.cmake)
set(pelmorsdkpc_DIR ${CMAKE_CURRENT_BINARY_DIR} PARENT_SCOPE)
