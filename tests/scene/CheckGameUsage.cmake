# The game's battle switch: an unknown or non-opponent name ends with status 2 and one line on
# standard error naming the switch, a bad option with status 2 and its complaint; a good name, by either spelling, starts the
# battle (headless here, so no display is needed) and writes its screenshot.
foreach(args "--battle;Nobody" "--battle;Lieutenant_Luna" "--opponent;Nobody" "--battle" "--nope")
  execute_process(COMMAND ${GAME} --data-dir ${WORK}/data ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  if(NOT status EQUAL 2 OR err STREQUAL "")
    message(FATAL_ERROR "clawbrook ${args}: status ${status}, stderr '${err}'")
  endif()
  if(args MATCHES "Nobody|Luna" AND (NOT err MATCHES "^--battle" OR err MATCHES "\n"))
    message(FATAL_ERROR "clawbrook ${args}: the error does not name --battle: '${err}'")
  endif()
endforeach()
foreach(switch "--battle" "--opponent")
  file(REMOVE ${WORK}/shot.png)
  execute_process(COMMAND ${GAME} --data-dir ${WORK}/data ${switch} Captain_Cuddles --headless --seed 3 --at 1 --width 320 --height 180
                          --screenshot ${WORK}/shot.png
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/shot.png OR NOT out MATCHES "Captain_Cuddles")
    message(FATAL_ERROR "clawbrook ${switch} Captain_Cuddles --headless: status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()
