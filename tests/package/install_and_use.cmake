# Installs the project built in BUILD_DIR into a scratch prefix under
# WORK_DIR (libraries in LIBDIR, headers in INCLUDEDIR below it), checks what
# was installed, builds the outside program of SOURCE_DIR against it with
# CXX_COMPILER, CXX_FLAGS and LINKER_FLAGS (those the libraries were built
# with), and runs it on INPUT; a source there that names a header without its
# directory must not compile. Then builds and runs the same program with the
# project's source tree, PROJECT_DIR, added to it with add_subdirectory.

function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${output}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(user_build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

run_step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(package_dir ${prefix}/${LIBDIR}/cmake/quendle_glider_tools)
foreach(installed ${INCLUDEDIR}/qbd_asc_header.h ${INCLUDEDIR}/options.h)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
# The row reader's header, with its buffer tricks, and the bit scans are the
# libraries' own business.
foreach(internal qbd_token_reader.h qbd_text_scans.h kel_string_scans.h)
  if(EXISTS ${prefix}/${INCLUDEDIR}/${internal})
    message(FATAL_ERROR "internal header installed: ${internal}")
  endif()
endforeach()
# Every archive, built or installed, carries the project's prefix.
file(GLOB installed_archives RELATIVE ${prefix}/${LIBDIR} ${prefix}/${LIBDIR}/*.a)
if(NOT installed_archives STREQUAL "libquendle_common.a;libquendle_datafile.a")
  message(FATAL_ERROR "archives installed: ${installed_archives}")
endif()
file(GLOB built_archives RELATIVE ${BUILD_DIR}/lib ${BUILD_DIR}/lib/*.a)
list(FILTER built_archives EXCLUDE REGEX "^libquendle_")
if(built_archives)
  message(FATAL_ERROR "archives without the prefix built: ${built_archives}")
endif()

# A class an installed header declares must be one a user can complete:
# every class declared at namespace scope is defined in an installed header.
file(GLOB installed_headers ${prefix}/${INCLUDEDIR}/*.h)
set(declared_classes)
set(defined_classes)
foreach(header IN LISTS installed_headers)
  file(STRINGS ${header} declarations REGEX "^(class|struct) [A-Za-z0-9_]+;")
  file(STRINGS ${header} definitions REGEX "^(class|struct) [A-Za-z0-9_]+( |$)")
  list(TRANSFORM declarations REPLACE "^(class|struct) ([A-Za-z0-9_]+).*" "\\2")
  list(TRANSFORM definitions REPLACE "^(class|struct) ([A-Za-z0-9_]+).*" "\\2")
  list(APPEND declared_classes ${declarations})
  list(APPEND defined_classes ${definitions})
endforeach()
if(NOT defined_classes)
  message(FATAL_ERROR "no class definition found in ${prefix}/${INCLUDEDIR}")
endif()
list(REMOVE_ITEM declared_classes ${defined_classes})
if(declared_classes)
  list(REMOVE_DUPLICATES declared_classes)
  message(FATAL_ERROR "declared in an installed header, defined in none: ${declared_classes}")
endif()

run_step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${user_build}
         -DCMAKE_PREFIX_PATH=${prefix}
         -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
         "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
         "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
# The package must come from the scratch prefix, not from the machine.
file(STRINGS ${user_build}/CMakeCache.txt found_dir REGEX "^quendle_glider_tools_DIR:")
if(NOT found_dir STREQUAL "quendle_glider_tools_DIR:PATH=${package_dir}")
  message(FATAL_ERROR "package found elsewhere: ${found_dir}")
endif()
run_step(${CMAKE_COMMAND} --build ${user_build})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${user_build} --target bare_header_name
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "options\\.h'?:? (No such file|file not found)")
  message(FATAL_ERROR "a header's bare name gave status ${status}, "
                      "not a missing options.h:\n${output}")
endif()

# rows_since, built by the consumer in build_dir, copies the rows since
# time 1100 and counts them.
function(check_rows_since build_dir)
  execute_process(COMMAND ${build_dir}/rows_since 1100 INPUT_FILE ${INPUT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(expected "1100 50 1.5 \n1200 150 NaN \n1150 200 3.25 \nunit-2004-123-0-0: 3 of 5 rows\n")
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected OR NOT errors STREQUAL "")
    message(FATAL_ERROR "rows_since gave status ${status}, output '${output}', "
                        "errors '${errors}'; expected '${expected}'")
  endif()
endfunction()
check_rows_since(${user_build})

# The same program with the project added to its build: the consumer's
# configure step fails if the project's target names, build type, flags or
# tests reach it.
set(embedding_build ${WORK_DIR}/embedding)
run_step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${embedding_build}
         -DQUENDLE_SOURCE_DIR=${PROJECT_DIR}
         -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
         "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
         "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run_step(${CMAKE_COMMAND} --build ${embedding_build})
check_rows_since(${embedding_build})
file(REMOVE_RECURSE ${WORK_DIR})
