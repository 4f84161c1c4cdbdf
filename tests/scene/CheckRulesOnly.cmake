# clawbrook-dev simulate --rules-only plays the battles of the full run: for every seed of the
# table and all six opponents (two battles each, so a battle also starts where the one before left
# the shared source), the same lines (winner, attacks, turns; virtual time aside) and the same rule
# log lines, in the same order.
foreach(seed 1 2 3 7 42 20261223 -5)
  set(full_log ${WORK}/full_${seed}.rules.log)
  set(rules_log ${WORK}/rules_only_${seed}.rules.log)
  file(MAKE_DIRECTORY ${WORK})
  execute_process(COMMAND ${TOOL} simulate --matches 2 --seed ${seed} --rules-log ${full_log}
                  RESULT_VARIABLE full_status OUTPUT_VARIABLE full_out ERROR_VARIABLE full_err)
  execute_process(COMMAND ${TOOL} simulate --rules-only --matches 2 --seed ${seed} --rules-log ${rules_log}
                  RESULT_VARIABLE rules_status OUTPUT_VARIABLE rules_out ERROR_VARIABLE rules_err)
  if(NOT full_status EQUAL 0 OR NOT rules_status EQUAL 0)
    message(FATAL_ERROR "seed ${seed}: status ${full_status} / ${rules_status}: ${full_err} ${rules_err}")
  endif()
  # the battle lines only: virtual time and the run's speed differ by design
  string(REGEX REPLACE " virtual_s=[0-9.]+" "" full_out "${full_out}")
  string(REGEX REPLACE "battles=[^\n]*\n" "" full_out "${full_out}")
  string(REGEX REPLACE "battles=[^\n]*\n" "" rules_out "${rules_out}")
  string(REGEX MATCHALL "opponent=" battles "${rules_out}")
  list(LENGTH battles count)
  if(NOT count EQUAL 12)
    message(FATAL_ERROR "seed ${seed}: ${count} battle lines from the rules-only run:\n${rules_out}")
  endif()
  if(NOT full_out STREQUAL rules_out)
    message(FATAL_ERROR "seed ${seed}: the battles differ\nfull run:\n${full_out}\nrules only:\n${rules_out}")
  endif()
  file(READ ${full_log} full_lines)
  file(READ ${rules_log} rules_lines)
  if(full_lines STREQUAL "")
    message(FATAL_ERROR "seed ${seed}: the full run wrote no rule log lines")
  endif()
  if(NOT full_lines STREQUAL rules_lines)
    execute_process(COMMAND diff ${full_log} ${rules_log} OUTPUT_VARIABLE difference)
    string(SUBSTRING "${difference}" 0 2000 difference)
    message(FATAL_ERROR "seed ${seed}: the rule log lines differ (full < > rules only):\n${difference}")
  endif()
endforeach()
