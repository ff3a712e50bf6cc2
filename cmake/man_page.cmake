# Writes the manual page of quno-cli from its own help: cmake -DPROGRAM=... -DVERSION=...
# -DOUTPUT=... -P man_page.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
execute_process(COMMAND "${PROGRAM}" run --help OUTPUT_VARIABLE run_help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} run --help failed")
endif()
string(APPEND help "\n${run_help}")
# roff: a backslash is written twice, and a line may not start with a period or an apostrophe.
string(REPLACE "\\" "\\\\" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
file(WRITE "${OUTPUT}" ".TH QUNO-CLI 1 \"\" \"QUNO ${VERSION}\" \"User Commands\"
.SH NAME
quno-cli \\- QUNO's image operations from the command line
.SH SYNOPSIS
.B quno-cli
\\fIOPERATION\\fR [\\fIOPTIONS\\fR] \\fIINPUT\\fR... \\-o \\fIOUTPUT\\fR
.br
.B quno-cli
\\fIOPERATION\\fR \\-\\-help
.br
.B quno-cli run
\\fISCRIPT\\fR \\fIINPUT\\fR... \\-o \\fIOUTPUT\\fR
.br
.B quno-cli \\-\\-version
.SH DESCRIPTION
quno-cli runs every operation of QUNO's menus without a window, on one image or on whole
folders; its results are the pictures the program shows for the same image and parameters.
The help it prints follows.
.PP
.nf
${help}.fi
.SH SEE ALSO
.BR quno (1)
")
