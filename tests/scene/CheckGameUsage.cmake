# The game's battle switch: an unknown or non-opponent name ends with status 2 and one line on
# standard error naming the switch, a bad option with status 2 and its complaint; a good name, by either spelling, starts the
# battle (headless here, so no display is needed) and writes its screenshot.
foreach(args "--battle;Nobody" "--battle;Lieutenant_Luna" "--opponent;Nobody" "--battle" "--frame-rate;0" "--nope" "--relay;http://127.0.0.1:7351"
        "--screen;nowhere" "--online-timeouts;90,30" "--online-timeouts;90,0,30" "--online-timeouts;9a,30,30")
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

# Usage errors of the files the game is pointed at: one line naming the switch, status 2.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/a-file "")
foreach(case "--data-dir;${WORK}/a-file/data|^--data-dir" "--content;${WORK}/no-such-folder|^--content"
        "--headless;--screenshot;${WORK}/shot.jpg|^--screenshot" "--screenshot;${WORK}/shot.png|--headless")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts pattern)
  execute_process(COMMAND ${GAME} --data-dir ${WORK}/data ${parts} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "${pattern}" OR err MATCHES "\n" OR NOT out STREQUAL "")
    message(FATAL_ERROR "clawbrook ${parts}: status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()

# --help names every opponent and every switch.
execute_process(COMMAND ${GAME} --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(word Major_Mittens Private_Princess Special_Ops_Oscar Sergeant_Snowball Captain_Cuddles Commander_Catrat
        Lieutenant_Luna --data-dir --content --battle --opponent --screen settings --seed --headless --autoplay --verbose --screenshot --at
        --quit-after --width --height --frame-rate --backend --relay --online-timeouts)
  if(NOT status EQUAL 0 OR NOT out MATCHES "${word}")
    message(FATAL_ERROR "clawbrook --help: status ${status}, '${word}' missing from '${out}'")
  endif()
endforeach()

# A headless run prints its one summary line and keeps the log off the console unless --verbose;
# the log file opens with the version, arguments and seed and ends with the quit line.
file(REMOVE_RECURSE ${WORK}/quiet)
foreach(verbose "" "--verbose")
  execute_process(COMMAND ${GAME} --data-dir ${WORK}/quiet --headless --battle Major_Mittens --seed 5 --at 0.5 ${verbose}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^Ran [0-9]+ frames of a battle against Major_Mittens headless\\.\n$")
    message(FATAL_ERROR "clawbrook --headless ${verbose}: status ${status}, stdout '${out}'")
  endif()
  if((verbose STREQUAL "" AND NOT err STREQUAL "") OR (verbose AND NOT err MATCHES "seed 5"))
    message(FATAL_ERROR "clawbrook --headless ${verbose}: stderr '${err}'")
  endif()
endforeach()
file(STRINGS ${WORK}/quiet/clawbrook.log lines)
list(GET lines 0 first)
list(GET lines -1 last)
if(NOT first MATCHES "info Clawbrook [0-9.]+ started with arguments \".*--battle Major_Mittens --seed 5 --at 0.5\" and seed 5"
   OR NOT last MATCHES "info Clawbrook quits with status 0$")
  message(FATAL_ERROR "clawbrook.log opens with '${first}' and ends with '${last}'")
endif()
# every line of the file, continuation lines too, carries the time and level
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9-]+ [0-9:.]+ (info|warning|error) ")
    message(FATAL_ERROR "clawbrook.log line without its prefix: '${line}'")
  endif()
endforeach()

# With no display at all the game's own reason comes first, before anything SDL says.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        --unset=XDG_RUNTIME_DIR ${GAME} --data-dir ${WORK}/data
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "^I [^\n]*\n" "" err "${err}") # the log's opening line
if(NOT status EQUAL 1 OR NOT err MATCHES "^E No display")
  message(FATAL_ERROR "clawbrook without a display: status ${status}, stderr '${err}'")
endif()

# Without --battle the game starts on the title, through the first scene; --screen opens a screen from it.
foreach(screen title settings sheet tutorial multiplayer connecting online-board error)
  file(REMOVE ${WORK}/${screen}.png)
  execute_process(COMMAND ${GAME} --data-dir ${WORK}/data --headless --screen ${screen} --at 1 --width 320 --height 180
                          --screenshot ${WORK}/${screen}.png
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/${screen}.png OR NOT out MATCHES "of the title \\(screen ${screen}\\)")
    message(FATAL_ERROR "clawbrook --headless --screen ${screen}: status ${status}, stdout '${out}', stderr '${err}'")
  endif()
endforeach()

# A windowed battle left before its end says so in the log, before the quit line.
file(REMOVE_RECURSE ${WORK}/window)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                        ${GAME} --data-dir ${WORK}/window --battle Captain_Cuddles --seed 4 --quit-after 1
                        --backend http://127.0.0.1:9 --relay ws://127.0.0.1:9 # nothing listens: no local servers start
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(STRINGS ${WORK}/window/clawbrook.log lines)
list(GET lines -2 before)
list(GET lines -1 last)
if(NOT status EQUAL 0 OR NOT before MATCHES "info Battle left unfinished against Captain_Cuddles after 1\\.[0-9] s$"
   OR NOT last MATCHES "info Clawbrook quits with status 0$")
  message(FATAL_ERROR "clawbrook --quit-after 1: status ${status}, log ends '${before}' / '${last}', stderr '${err}'")
endif()

# A data folder another running game holds (here flock(1) holds its lock file) is refused with
# status 3 and a message naming the folder and --data-dir; nothing is written to its log.
file(REMOVE_RECURSE ${WORK}/held)
file(MAKE_DIRECTORY ${WORK}/held)
execute_process(COMMAND flock ${WORK}/held/clawbrook.lock ${GAME} --data-dir ${WORK}/held --headless --at 0.1
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3 OR NOT err MATCHES "data folder ${WORK}/held is in use by another running Clawbrook.*--data-dir"
   OR EXISTS ${WORK}/held/clawbrook.log)
  message(FATAL_ERROR "clawbrook on a held data folder: status ${status}, stdout '${out}', stderr '${err}'")
endif()
