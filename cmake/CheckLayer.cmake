# Fails when a source of a folder includes a header of a folder it does not
# declare it uses (velk_folder in CMakeLists.txt). Run by the build for every
# folder of src/ before its library compiles:
#   cmake -DSRC=<src dir> -DFOLDER=<folder> -DALLOWED=<used,folders,...>
#         [-DEXEMPT=<file>:<folder,...>|<file>:<folder,...>] -P CheckLayer.cmake
# EXEMPT names single files (relative to src) that may also include the listed
# folders; it is for a move in progress and each use is marked FIXME where set.
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
string(REPLACE "|" ";" EXEMPT "${EXEMPT}")
file(GLOB_RECURSE sources "${SRC}/${FOLDER}/*.h" "${SRC}/${FOLDER}/*.cpp")
file(GLOB entries RELATIVE "${SRC}" "${SRC}/*")
set(folders "")
foreach(e ${entries})
  if(IS_DIRECTORY "${SRC}/${e}")
    list(APPEND folders "${e}")
  endif()
endforeach()
set(bad "")
foreach(f ${sources})
  file(RELATIVE_PATH rel "${SRC}" "${f}")
  set(allowedHere ${ALLOWED})
  foreach(x ${EXEMPT})
    string(REGEX REPLACE ":.*" "" xfile "${x}")
    if(xfile STREQUAL rel)
      string(REGEX REPLACE "^[^:]*:" "" xfolders "${x}")
      string(REPLACE "," ";" xfolders "${xfolders}")
      list(APPEND allowedHere ${xfolders})
    endif()
  endforeach()
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
  foreach(l ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"/]+)/.*" "\\1" top "${l}")
    if(NOT top STREQUAL "${l}" AND NOT top STREQUAL "${FOLDER}")
      list(FIND folders "${top}" isFolder)
      list(FIND allowedHere "${top}" isAllowed)
      if(isFolder GREATER -1 AND isAllowed EQUAL -1)
        string(STRIP "${l}" l)
        list(APPEND bad "  ${rel}: ${l}")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  list(JOIN ALLOWED ", " uses)
  message(FATAL_ERROR "The folder '${FOLDER}' uses only ${uses} (its velk_folder() in CMakeLists.txt); "
                      "these includes reach another folder:\n${text}\n"
                      "Declare the use there if it is meant (the declarations may make no cycle).")
endif()
