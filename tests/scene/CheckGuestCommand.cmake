# clawbrook-dev online --guest-command: device b is started through the given command (here a
# script that notes its arguments, then runs them), and the match is played as ever; a program
# that does not exist is refused before anything starts.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/guest.sh "#!/bin/sh\necho \"$@\" >> '${WORK}/guest-args'\nexec \"$@\"\n")
file(CHMOD ${WORK}/guest.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${TOOL} online --matches 1 --seed 3 --time-scale 100 --guest-command "${WORK}/guest.sh ${GAME}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT status EQUAL 0 OR NOT out MATCHES "\nmatches=1 mismatches=0 ")
  message(FATAL_ERROR "through a guest command: status ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
file(STRINGS ${WORK}/guest-args started)
list(LENGTH started count)
if(NOT count EQUAL 1 OR NOT started MATCHES "^${GAME} --headless --online-driver ")
  message(FATAL_ERROR "the guest command started '${started}' (${count} times), not the game once")
endif()

execute_process(COMMAND ${TOOL} online --guest-command "no-such-program-of-clawbrook --x"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "not on PATH")
  message(FATAL_ERROR "an unknown guest program: status ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
