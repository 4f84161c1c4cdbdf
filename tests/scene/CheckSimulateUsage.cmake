# Bad arguments of clawbrook-dev simulate: status 2, one line on standard error, nothing on
# standard output.
foreach(args "--matches;0" "--matches;x" "--opponent;Lieutenant_Luna" "--opponent;Nobody" "--seed;1.5" "--seed;99999999999" "--frame-rate;0" "--frame-rate;1001" "--frame-rate;x" "--nope" "--opponent;Major_Mittens;--log;/nonexistent-dir/simulate.log" "--rules-only;--opponent;Major_Mittens;--rules-log;/nonexistent-dir/rules.log" "--rules-only;--matches;0")
  execute_process(COMMAND ${TOOL} simulate ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR err STREQUAL "" OR err MATCHES "\n")
    message(FATAL_ERROR "simulate ${args}: status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()
