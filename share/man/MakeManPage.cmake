# Writes the man page of trivane-cli from its own help: the top-level --help,
# then each subcommand's --help, so the page cannot fall behind the program.
#   cmake -DCLI=<trivane-cli> -DVERSION=<version> -DOUT=<trivane-cli.1> -P MakeManPage.cmake

function(run_help out)
  execute_process(COMMAND ${CLI} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${rc})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as a no-fill block: backslashes escaped, no line read as a request.
function(as_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

run_help(top)
string(REGEX MATCH "^[^\n]*" summary "${top}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")
string(REGEX MATCH "Subcommands:\n.*" commandList "${top}")
string(REGEX MATCHALL "\n  [a-z][a-z-]*" commands "${commandList}")

as_roff(description "${top}")
set(page ".TH TRIVANE-CLI 1 \"\" \"trivane-cli ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\ntrivane-cli \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B trivane-cli\n[\\fIOPTIONS\\fR] \\fISUBCOMMAND\\fR [\\fIARGS\\fR]\n")
string(APPEND page ".SH DESCRIPTION\n${description}")
string(APPEND page ".SH SUBCOMMANDS\n")
foreach(entry IN LISTS commands)
  string(STRIP "${entry}" command)
  run_help(help ${command})
  as_roff(block "${help}")
  string(APPEND page ".SS ${command}\n${block}")
endforeach()
string(APPEND page ".SH SEE ALSO\n.BR trivane (1)\n")
file(WRITE "${OUT}" "${page}")
