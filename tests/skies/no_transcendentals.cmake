# Fails when a library or object on the sky of the day's path (the level
# rules, src/sky_codes) calls one of the C library's transcendental functions:
# the generator has its own (src/level_rules/plain_trig.h), so that every
# toolchain makes the same sky from the same date.
#   cmake -DNM=<nm> -DFILES="<file>|<file>..." -P no_transcendentals.cmake
string(REPLACE "|" ";" files "${FILES}")
set(names sin cos tan sincos asin acos atan atan2 sinh cosh tanh asinh acosh atanh
  exp exp2 expm1 log log2 log10 log1p pow hypot cbrt erf erfc tgamma lgamma)
execute_process(COMMAND ${NM} -u ${files} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed (${status}) on ${files}")
endif()
set(found)
foreach(name IN LISTS names)
  if(symbols MATCHES "[ \t]U (${name}f?)\n")
    list(APPEND found ${CMAKE_MATCH_1})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "the sky of the day's path calls ${found}; use level_rules/plain_trig.h")
endif()
list(LENGTH files count)
message(STATUS "${count} files checked, no transcendental function called")
