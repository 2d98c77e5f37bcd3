# The six programs of the suite keep to the archive: no source of theirs
# or of their screens names the rated-data side file or its header.
file(GLOB_RECURSE sources ${SOURCE_DIR}/programs/tvk*/* ${SOURCE_DIR}/programs/tarvek/* ${SOURCE_DIR}/screens/*)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "rated_data\\.h|extra\\.json|RatedData")
  if(lines)
    string(APPEND found "${source}: ${lines}\n")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "the programs must not read or write the rated-data side file:\n${found}")
endif()
