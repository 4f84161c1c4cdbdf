# Bad arguments of clawbrook-dev online, an unwritable log folder among them: status 2 at once,
# one line on standard error, nothing on standard output, no match played.
file(WRITE ${WORK}/a-file "")
foreach(args "--frame-rates;4" "--frame-rates;4,0" "--frame-rates;4,144,60" "--frame-rates;4,x" "--frame-rates;4,"
             "--scenario;nope" "--log-dir;${WORK}/a-file/logs")
  execute_process(COMMAND ${TOOL} online ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  string(STRIP "${err}" err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR err STREQUAL "" OR err MATCHES "\n")
    message(FATAL_ERROR "online ${args}: status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()
