# clawbrook-dev campaign end to end, first steps: a new player's opening and tutorial lead to the
# map with the next opponent unlocked; the same seed prints the same lines; a second run on the
# same data folder continues from the saved frontier.
file(REMOVE_RECURSE ${WORK})
function(campaign dir out)
  execute_process(COMMAND ${TOOL} campaign --data-dir ${WORK}/${dir} --seed 1 --stop-after 1
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "campaign in ${dir}: status ${status}\n${text}${err}")
  endif()
  string(REGEX REPLACE "real_s=[0-9.]+" "real_s=" text "${text}") # the only figure that may differ
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

campaign(first a)
# (Luna's closing talks come between the battle and the map)
foreach(line "step=battle opponent=Lieutenant_Luna winner=player attacks=3\n(step=dialogue[^\n]*\n)*step=map frontier=Major_Mittens\ncampaign=stopped battles=1 ")
  if(NOT a MATCHES "${line}")
    message(FATAL_ERROR "the first run lacks '${line}':\n${a}")
  endif()
endforeach()
# Luna's opening, then her three lessons inside the tutorial battle
if(NOT a MATCHES "^step=dialogue character=Lieutenant_Luna scene=StoryMode_Begin lines=[1-9][0-9]*\n(step=dialogue[^\n]*\n)*step=dialogue character=Lieutenant_Luna scene=Tutorial_01 lines=[1-9][0-9]*\nstep=dialogue character=Lieutenant_Luna scene=Tutorial_02 lines=[1-9][0-9]*\nstep=dialogue character=Lieutenant_Luna scene=Tutorial_03 lines=[1-9][0-9]*\nstep=battle opponent=Lieutenant_Luna")
  message(FATAL_ERROR "the run does not open with Luna's talk and her three lessons:\n${a}")
endif()

campaign(again b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "one seed, two runs, different lines:\n${a}\n---\n${b}")
endif()

campaign(first c)
if(NOT c MATCHES "^step=map frontier=Major_Mittens\n" OR NOT c MATCHES "step=battle opponent=Major_Mittens winner=")
  message(FATAL_ERROR "the second run on the data folder does not continue from the map:\n${c}")
endif()

# bad arguments: status 2, one line on standard error, nothing on standard output
foreach(args "--stop-after;0" "--seed;x" "--lose;Nobody" "--nope")
  execute_process(COMMAND ${TOOL} campaign ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(STRIP "${err}" err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR err STREQUAL "" OR err MATCHES "\n")
    message(FATAL_ERROR "campaign ${args}: status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()
