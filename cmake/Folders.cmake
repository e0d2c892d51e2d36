# The folders of src/ and the folders each one uses.
#
#   velk_folder(<name> [USES <folder>...])
#
# makes src/<name> one static library that links exactly the folders it
# names, and has the build check that every source of the folder includes
# headers of those folders only (and of its own). velk_folders_done() then
# fails the configuration if the declarations go round in a cycle, naming it.
#
# The declarations are kept as entries "name:used,used" in VELK_FOLDER_DECLS
# (a global property), the form velk_folder_cycle() reads; the tests give it
# tables of made-up declarations the same way.

# Sets <out> to the first cycle of the declarations <decls> as "a -> b -> a",
# or to an error naming a folder used but never declared, or to "" when the
# declarations are sound.
function(velk_folder_cycle out decls)
  set(names "")
  foreach(d ${decls})
    string(REGEX REPLACE ":.*" "" n "${d}")
    string(FIND "${d}" ":" colon)
    set(u "")
    if(colon GREATER -1)
      math(EXPR from "${colon} + 1")
      string(SUBSTRING "${d}" ${from} -1 u)
    endif()
    string(REPLACE "," ";" u "${u}")
    list(APPEND names ${n})
    set(uses_${n} ${u})
    set(state_${n} "")
  endforeach()
  foreach(n ${names})
    foreach(u ${uses_${n}})
      list(FIND names ${u} known)
      if(known EQUAL -1)
        set(${out} "folder '${n}' uses '${u}', which is not declared" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  # Depth first, without recursion: a stack of folders with the index of the
  # next use to follow. A use that leads back onto the stack closes a cycle.
  foreach(start ${names})
    if(state_${start})
      continue()
    endif()
    set(stack ${start})
    set(next_${start} 0)
    set(state_${start} open)
    while(stack)
      list(GET stack -1 top)
      list(LENGTH uses_${top} count)
      if(next_${top} LESS count)
        list(GET uses_${top} ${next_${top}} u)
        math(EXPR next_${top} "${next_${top}} + 1")
        if(state_${u} STREQUAL "open")
          list(FIND stack ${u} at)
          list(SUBLIST stack ${at} -1 cycle)
          list(APPEND cycle ${u})
          list(JOIN cycle " -> " text)
          set(${out} "${text}" PARENT_SCOPE)
          return()
        elseif(NOT state_${u})
          set(state_${u} open)
          set(next_${u} 0)
          list(APPEND stack ${u})
        endif()
      else()
        set(state_${top} done)
        list(POP_BACK stack)
      endif()
    endwhile()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(velk_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 F "" "" "USES")
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "velk_folder(${name} ...): write the folders it uses after USES, not '${F_UNPARSED_ARGUMENTS}'")
  endif()
  list(JOIN F_USES "," used)
  set_property(GLOBAL APPEND PROPERTY VELK_FOLDER_DECLS "${name}:${used}")
  set_property(GLOBAL APPEND PROPERTY VELK_FOLDERS ${name})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  add_library(velk_${name} STATIC ${sources})
  target_include_directories(velk_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(u ${F_USES})
    target_link_libraries(velk_${name} PUBLIC velk_${u})
  endforeach()

  set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.ok)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -DFOLDER=${name} -DALLOWED=${used}
            "-DEXEMPT=${VELK_LAYER_EXEMPT}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${headers} ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake ${CMAKE_SOURCE_DIR}/CMakeLists.txt
    COMMENT "Checking that ${name} includes only the folders it uses"
    VERBATIM)
  add_custom_target(velk_${name}_layer DEPENDS ${stamp})
  add_dependencies(velk_${name} velk_${name}_layer)
endfunction()

# After the last velk_folder(): the declarations must cover every folder of
# src/ and make no cycle.
function(velk_folders_done)
  get_property(decls GLOBAL PROPERTY VELK_FOLDER_DECLS)
  get_property(declared GLOBAL PROPERTY VELK_FOLDERS)
  velk_folder_cycle(problem "${decls}")
  if(problem MATCHES "->")
    message(FATAL_ERROR "The folders' declared uses make a cycle: ${problem}\n"
                        "A folder may not use, even through others, a folder that uses it; "
                        "see velk_folder() in CMakeLists.txt.")
  elseif(problem)
    message(FATAL_ERROR "The folders' declared uses: ${problem}")
  endif()
  file(GLOB entries RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
  foreach(e ${entries})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${e})
      list(FIND declared ${e} known)
      if(known EQUAL -1)
        message(FATAL_ERROR "src/${e} is not declared: add velk_folder(${e} USES ...) to CMakeLists.txt")
      endif()
    endif()
  endforeach()
endfunction()
