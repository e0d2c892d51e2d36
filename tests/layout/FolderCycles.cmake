# The cycle check of the folders' declared uses, on made-up declarations:
#   cmake -P tests/layout/FolderCycles.cmake
# Each case is the declarations ("name:used,used" separated by "/") and what
# the check must say ("" for sound declarations).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Folders.cmake)

set(cases
  "bottom/core:bottom/top:core,bottom=>"
  "a:b/b:a=>a -> b -> a"
  "a:a=>a -> a"
  "base/x:base/y:base/top:x,y=>"
  "base:top/mid:base/top:mid=>base -> top -> mid -> base"
  "p/c:p/t:c/d:c,t/m:d,c/x:m,t,c/z:x,c=>"
  "p/c:p/t:c/d:c,t/m:d,c/x:m,t,c/t2:x/c2:t2=>"
  "p/c:p,x/t:c/x:t=>c -> x -> t -> c"
  "a:b=>folder 'a' uses 'b', which is not declared"
  "=>")
set(failed 0)
foreach(case ${cases})
  string(REGEX REPLACE "=>.*" "" decls "${case}")
  string(REGEX REPLACE "^.*=>" "" expected "${case}")
  string(REPLACE "/" ";" decls "${decls}")
  velk_folder_cycle(got "${decls}")
  if(NOT got STREQUAL expected)
    message("declarations '${decls}': expected '${expected}', got '${got}'")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed} cases wrong")
endif()
