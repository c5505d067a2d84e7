# Writes the man page of trivane-cli from its own help: the top-level --help,
# then each subcommand's --help, so the page cannot fall behind the program.
# Every subcommand's help ends with the top level's exit-status footer unless
# it has a footer of its own; the page gives that paragraph once, under EXIT
# STATUS, and -h,--help once, under OPTIONS.
#   cmake -DCLI=<trivane-cli> -DVERSION=<version> -DOUT=<trivane-cli.1> -P MakeManPage.cmake

cmake_policy(SET CMP0007 NEW)

function(run_help out)
  execute_process(COMMAND ${CLI} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${rc})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as roff: backslashes escaped, no line read as a request.
function(as_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} "${text}\n" PARENT_SCOPE)
endfunction()

# Help text as roff. CLI11 writes an argument as "  TERM", padded to column
# 30, then its description, or, when TERM is longer, the description on the
# next line from column 30: each becomes a tagged paragraph, TERM's first word
# in bold. Every other line is a paragraph of its own.
function(as_roff out text)
  # One list item per line; semicolons and brackets would split or join items.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  # Blank lines separate nothing here: no item of their own.
  list(FILTER lines EXCLUDE REGEX "^$")
  string(REPEAT " " 30 column)
  set(roff "")
  list(LENGTH lines count)
  set(i 0)
  while(i LESS count)
    list(GET lines ${i} line)
    math(EXPR i "${i} + 1")
    if(line MATCHES "^  [^ ]")
      set(description "")
      set(next "")
      if(i LESS count)
        list(GET lines ${i} next)
      endif()
      string(LENGTH "${line}" length)
      if(next MATCHES "^${column}")
        math(EXPR i "${i} + 1")
        set(description "${next}")
      elseif(length GREATER 30)
        string(SUBSTRING "${line}" 30 -1 description)
        string(SUBSTRING "${line}" 0 30 line)
      endif()
      string(STRIP "${line}" term)
      string(STRIP "${description}" description)
      as_text(term "${term}")
      string(REPLACE "-" "\\-" term "${term}")
      string(REGEX REPLACE "^([^ \n]+)" "\\\\fB\\1\\\\fR" term "${term}")
      as_text(description "${description}")
      string(APPEND roff ".TP\n${term}${description}")
    elseif(NOT line STREQUAL "")
      as_text(line "${line}")
      string(APPEND roff ".PP\n${line}")
    endif()
  endwhile()
  string(REPLACE "<semicolon>" ";" roff "${roff}")
  string(REPLACE "<open>" "[" roff "${roff}")
  string(REPLACE "<close>" "]" roff "${roff}")
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

# One blank-line separated section of a help text, from its heading line up to
# the next blank line; empty when the help has none.
function(help_section out text heading)
  string(REGEX MATCH "(^|\n)${heading}:\n[^\n]+(\n[^\n]+)*" block "${text}")
  string(REGEX REPLACE "^\n" "" block "${block}")
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

run_help(top)
string(REGEX MATCH "^[^\n]*" summary "${top}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")
help_section(topOptions "${top}" "Options")
help_section(commandList "${top}" "Subcommands")
string(REGEX MATCHALL "\n  [a-z][a-z-]*" commands "${commandList}")
# The footer: the last paragraph of the top-level help.
string(REGEX REPLACE "\n+$" "" trimmed "${top}")
string(REGEX MATCH "[^\n]+$" exitStatus "${trimmed}")
if(NOT exitStatus MATCHES "^Exit status")
  message(FATAL_ERROR "${CLI} --help does not end with its exit status: ${exitStatus}")
endif()
string(REGEX MATCH "\n  -h,--help[^\n]*" helpOption "${topOptions}")

string(TOLOWER "${summary}" lowerSummary)
string(SUBSTRING "${lowerSummary}" 0 1 first)
string(SUBSTRING "${summary}" 1 -1 rest)
string(REGEX REPLACE "^Options:\n" "" topOptions "${topOptions}")
as_roff(options "${topOptions}")
set(page ".TH TRIVANE-CLI 1 \"\" \"trivane-cli ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\ntrivane-cli \\- ${first}${rest}\n")
string(APPEND page ".SH SYNOPSIS\n.B trivane-cli\n\\fISUBCOMMAND\\fR [\\fIOPTIONS\\fR] [\\fIARGS\\fR]\n.br\n"
                   ".B trivane-cli\n[\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR]\n")
string(APPEND page ".SH DESCRIPTION\nEach subcommand below prints one JSON document on standard output "
                   "(\\fBlist\\fR and \\fBplayers\\fR also CSV); errors and notes go to standard error.\n")
string(APPEND page ".SH OPTIONS\n${options}.PP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR after a subcommand prints that "
                   "subcommand's help.\n")
string(APPEND page ".SH SUBCOMMANDS\n")
foreach(entry IN LISTS commands)
  string(STRIP "${entry}" command)
  run_help(help ${command})
  string(REPLACE "\n\n${exitStatus}" "" help "${help}")
  string(REPLACE "${helpOption}" "" help "${help}")
  # A subcommand whose only option was --help has an empty Options heading left.
  string(REGEX REPLACE "\n\nOptions:(\n\n|\n*$)" "\\1" help "${help}")
  as_roff(block "${help}")
  string(APPEND page ".SS ${command}\n${block}")
endforeach()
as_text(exitBlock "${exitStatus}")
string(APPEND page ".SH EXIT STATUS\n${exitBlock}")
string(APPEND page ".SH SEE ALSO\n.BR trivane (1),\nthe window program on the same files.\n"
                   ".PP\nThe README, installed in \\fIshare/doc/trivane\\fR under the installation prefix "
                   "(\\fI/usr/share/doc/trivane\\fR from the Debian package): the recipe format, backups and "
                   "the window's use.\n")
file(WRITE "${OUT}" "${page}")
