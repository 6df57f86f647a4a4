# Fails with MESSAGE unless the files GENERATED and COMMITTED hold the same text (a missing
# COMMITTED holds none).
file(READ "${GENERATED}" generated)
set(committed "")
if(EXISTS "${COMMITTED}")
  file(READ "${COMMITTED}" committed)
endif()
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "${MESSAGE}")
endif()
