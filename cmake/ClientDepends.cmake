# cmake -DCLIENT=<bare client> -DOUTPUT=<file.cpp> -P ClientDepends.cmake
# Writes the Debian dependencies of the bare client's shared libraries, as dpkg-shlibdeps
# derives them from the libraries the built client really links, and the build machine's
# architecture: a branded client's package declares exactly these.
#   namespace pack { extern const char kClientDepends[]; extern const char kClientArchitecture[]; }
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(DPKG dpkg)
set(depends "")
set(architecture "")
if(DPKG_SHLIBDEPS AND DPKG)
  # dpkg-shlibdeps reads debian/control of the folder it runs in; a minimal one will do.
  get_filename_component(work ${OUTPUT} DIRECTORY)
  set(work ${work}/shlibdeps)
  file(REMOVE_RECURSE ${work})
  file(WRITE ${work}/debian/control "Source: vorrel\n\nPackage: vorrel\nArchitecture: any\n")
  execute_process(COMMAND ${DPKG_SHLIBDEPS} -O -e${CLIENT}
                  WORKING_DIRECTORY ${work} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed on ${CLIENT}: ${err}")
  endif()
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" _ "${out}")
  set(depends "${CMAKE_MATCH_1}")
  execute_process(COMMAND ${DPKG} --print-architecture OUTPUT_VARIABLE architecture
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REMOVE_RECURSE ${work})
endif()
set(text "// Generated at build time from the bare client by cmake/ClientDepends.cmake.\n")
string(APPEND text "namespace pack {\n")
string(APPEND text "extern const char kClientDepends[] = \"${depends}\";\n")
string(APPEND text "extern const char kClientArchitecture[] = \"${architecture}\";\n")
string(APPEND text "}  // namespace pack\n")
# Rewritten only on a change, so the packer is not relinked for nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
