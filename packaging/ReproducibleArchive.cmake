# Run by CPack after it has made the .tar.gz: packs the staged folder anew so
# that the same commit always gives the same bytes. CPack itself writes the
# files in whatever order the file system lists them, with the builder's user
# and group, their build times and the umask's modes, and puts the current
# time into the gzip header.
#
# Every file gets one time: SOURCE_DATE_EPOCH when the builder sets it (as
# distributions do), otherwise the time of the commit that is built, and
# outside a git checkout the time of the top CMakeLists.txt, which an
# unpacked release keeps.

function(source_date out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  if(EXISTS "${CPACK_QK_SOURCE_DIR}/.git")
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY "${CPACK_QK_SOURCE_DIR}"
                    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND date MATCHES "^[0-9]+$")
      set(${out} "${date}" PARENT_SCOPE)
      return()
    endif()
  endif()
  file(TIMESTAMP "${CPACK_QK_SOURCE_DIR}/CMakeLists.txt" date "%s" UTC)
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

source_date(date)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.tar\\.gz$")
    continue()
  endif()
  # The names sorted bytewise, root as owner by number only, and the modes of
  # a umask of 022; gzip leaves out the name and time of its input.
  execute_process(
    COMMAND tar --create --format=gnu --sort=name
            --owner=0 --group=0 --numeric-owner --mode=u+rw,go=rX
            --mtime=@${date}
            --directory=${CPACK_TOPLEVEL_DIRECTORY} ${CPACK_PACKAGE_FILE_NAME}
    COMMAND gzip -9 --no-name
    OUTPUT_FILE "${package}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
