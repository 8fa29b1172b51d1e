# Run by cpack after it has installed the package's files and before it
# packs them: the files a Debian package holds in a form of its own.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/${CPACK_OKUPAD_DOCDIR}")

# gzip -n: no name and no time stamp in the header, so that the same files
# give the same package.
function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

# Stripped as Debian's own packaging strips, without the compiler's notes.
execute_process(COMMAND "${CPACK_OKUPAD_STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded
  "${root}/${CPACK_OKUPAD_BINDIR}/okupad" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strip ${root}/${CPACK_OKUPAD_BINDIR}/okupad failed")
endif()

compress("${root}/${CPACK_OKUPAD_MANDIR}/man1/okupad.1")

# The copyright file in the machine-readable format, with the licence text
# of LICENSE after its copyright line.
file(STRINGS "${doc}/LICENSE" licence)
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
string(APPEND copyright "Upstream-Name: okupad\n\nFiles: *\n")
set(inText OFF)
foreach(line IN LISTS licence)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    string(APPEND copyright "Copyright: ${CMAKE_MATCH_1}\nLicense: Expat\n")
    set(inText ON)
  elseif(inText AND line STREQUAL "")
    string(APPEND copyright " .\n")
  elseif(inText)
    string(APPEND copyright " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^(.*\nLicense: Expat\n) \\.\n" "\\1" copyright "${copyright}")
file(WRITE "${doc}/copyright" "${copyright}")
file(REMOVE "${doc}/LICENSE")

# NEWS.md as a Debian changelog: one entry per "## VERSION (DATE)" section,
# its "- " items as the entry's items.
file(STRINGS "${doc}/NEWS.md" news)
set(changelog "")
set(entry "")
macro(close_entry)
  if(entry)
    execute_process(COMMAND date -u -R -d "${date} 12:00" OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND changelog "${entry}\n -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${stamp}\n\n")
    set(entry "")
  endif()
endmacro()
foreach(line IN LISTS news)
  if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
    close_entry()
    set(date "${CMAKE_MATCH_2}")
    set(entry "okupad (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
  elseif(entry AND line MATCHES "^- (.*)$")
    string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
  elseif(entry AND line MATCHES "^  (.*)$")
    string(APPEND entry "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
close_entry()
file(WRITE "${doc}/changelog" "${changelog}")
compress("${doc}/changelog")
file(REMOVE "${doc}/NEWS.md")
