# Writes CHANGELOG.md as a Debian changelog (the form dpkg and lintian read
# in /usr/share/doc/PACKAGE/changelog.gz of a native package), one entry per
# "## VERSION - YYYY-MM-DD" section:
#
#   vormelin (VERSION) unstable; urgency=medium
#
#     * a "- " item of the section, its further lines indented to match
#     a line of prose
#
#    -- MAINTAINER  Fri, 25 Dec 2026 00:00:00 +0000
#
# cmake -DIN=CHANGELOG.md -DOUT=changelog -DMAINTAINER="Name <address>" -P debian_changelog.cmake
# The text is split into a CMake list of lines: ';' and brackets, which a
# list would take as its own, are held as placeholders meanwhile.
file(READ ${IN} text)
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "[" "@OPEN@" text "${text}")
string(REPLACE "]" "@CLOSE@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(out "")
set(entry "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([0-9][0-9.]*) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    string(APPEND out "${entry}${trailer}")
    set(version ${CMAKE_MATCH_1})
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 00:00:00 UTC" OUTPUT_VARIABLE when
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(entry "vormelin (${version}) unstable; urgency=medium\n")
    set(trailer "\n -- ${MAINTAINER}  ${when}\n\n")
  elseif(NOT version)
    # The heading and the prose above the first version.
  elseif(line STREQUAL "")
    string(APPEND entry "\n")
  elseif(line MATCHES "^- (.*)")
    string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)")
    string(APPEND entry "    ${CMAKE_MATCH_1}\n")
  else()
    string(APPEND entry "  ${line}\n")
  endif()
endforeach()
string(APPEND out "${entry}${trailer}")
# No blank line doubled, none before the trailer's line.
string(REGEX REPLACE "\n\n\n+" "\n\n" out "${out}")
string(REGEX REPLACE "\n+$" "\n" out "${out}")
string(REPLACE "@SEMICOLON@" ";" out "${out}")
string(REPLACE "@OPEN@" "[" out "${out}")
string(REPLACE "@CLOSE@" "]" out "${out}")
file(WRITE ${OUT} "${out}")
