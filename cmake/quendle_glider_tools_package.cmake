# The libraries as an installed CMake package: a program outside the
# project writes
#   find_package(quendle_glider_tools REQUIRED)
#   target_link_libraries(<program> PRIVATE quendle::datafile)
# and gets libquendle_datafile.a with libquendle_common.a and the headers
# of both.
include(CMakePackageConfigHelpers)

# Where the libraries' headers are installed. The package's include
# directory is the one above it, so that a user writes
# #include <quendle_glider_tools/qbd_asc_header.h> and no header's own
# name (options.h, say) stands on the user's include path.
set(QUENDLE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quendle_glider_tools)

# Makes the library quendle::<name> of the package from the target
# quendle_<name>: its headers (the arguments after the target) are found in
# its source directory in the build and installed in
# QUENDLE_INSTALL_INCLUDEDIR. They include each other in quotes, which
# finds them beside the including header there.
# A project that adds this one with add_subdirectory writes what a user of
# the installed package writes: the library is quendle::<name> inside the
# build too, and its headers are <quendle_glider_tools/...> there, links in
# the build tree's include/.
function(quendle_package_library target)
  string(REGEX REPLACE "^quendle_" "" name ${target})
  set(build_include_dir ${PROJECT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${build_include_dir}/quendle_glider_tools)
  foreach(header IN LISTS ARGN)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header}
         ${build_include_dir}/quendle_glider_tools/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${build_include_dir}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  add_library(quendle::${name} ALIAS ${target})
  install(TARGETS ${target} EXPORT quendle_glider_tools_targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${ARGN} DESTINATION ${QUENDLE_INSTALL_INCLUDEDIR})
endfunction()

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quendle_glider_tools)
install(EXPORT quendle_glider_tools_targets
  NAMESPACE quendle::
  FILE quendle_glider_tools_targets.cmake
  DESTINATION ${package_dir})
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/quendle_glider_tools-config.cmake.in
  ${PROJECT_BINARY_DIR}/quendle_glider_tools-config.cmake
  INSTALL_DESTINATION ${package_dir})
# The project's major version changes whenever a program that uses the
# package has to change (2: the headers are included with their directory).
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/quendle_glider_tools-config-version.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/quendle_glider_tools-config.cmake
  ${PROJECT_BINARY_DIR}/quendle_glider_tools-config-version.cmake
  DESTINATION ${package_dir})
