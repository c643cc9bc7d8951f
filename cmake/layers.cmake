# The layer check: a folder may reach only itself and the folders below it in LAYERS.
#   cmake -DLAYERS="reduce;digits;..." -DSOURCE_DIR=<root> -DMODE=includes -P layers.cmake
#     every #include "<folder>/..." of a layer's sources names the layer itself or a lower one
#     (a folder of the tree that is no layer, such as gatekeep/ or tests/, is refused too);
#   cmake -DLAYERS=... -DLIBRARY_DIR=<build> -DMODE=symbols -DNM=<nm> -P layers.cmake
#     no layer's library leaves undefined a symbol that only a higher layer's library defines
#     (libraries are found as LIBRARY_DIR/<layer>/libvelmor_<layer>.a).
# Any reach upward is listed and the check fails.
cmake_minimum_required(VERSION 3.25)

set(violations "")

if(MODE STREQUAL "includes")
  set(position 0)
  foreach(layer IN LISTS LAYERS)
    file(GLOB sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" target "${line}")
        list(FIND LAYERS ${target} target_position)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        if(target_position GREATER position)
          list(APPEND violations "${name} includes ${target}/, a layer above ${layer}")
        elseif(target_position EQUAL -1 AND IS_DIRECTORY ${SOURCE_DIR}/${target})
          list(APPEND violations "${name} includes ${target}/, which is no layer")
        endif()
      endforeach()
    endforeach()
    math(EXPR position "${position} + 1")
  endforeach()
elseif(MODE STREQUAL "symbols")
  # owner_<symbol>: the position of the lowest layer whose library defines the symbol.
  set(position 0)
  foreach(layer IN LISTS LAYERS)
    set(library ${LIBRARY_DIR}/${layer}/libvelmor_${layer}.a)
    execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${library}
      OUTPUT_VARIABLE defined RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      message(FATAL_ERROR "layer check: cannot read ${library}")
    endif()
    string(REGEX MATCHALL "\n[^ \n:]+ [TDBRGSC] " defined "\n${defined}")
    foreach(entry IN LISTS defined)
      string(REGEX REPLACE "^\n([^ ]+) . $" "\\1" symbol "${entry}")
      if(NOT DEFINED owner_${symbol})
        set(owner_${symbol} ${position})
      endif()
    endforeach()
    math(EXPR position "${position} + 1")
  endforeach()
  set(position 0)
  foreach(layer IN LISTS LAYERS)
    execute_process(COMMAND ${NM} --undefined-only --format=posix
      ${LIBRARY_DIR}/${layer}/libvelmor_${layer}.a OUTPUT_VARIABLE needed ERROR_QUIET)
    string(REGEX MATCHALL "\n[^ \n:]+ U" needed "\n${needed}")
    list(REMOVE_DUPLICATES needed)
    foreach(entry IN LISTS needed)
      string(REGEX REPLACE "^\n([^ ]+) U$" "\\1" symbol "${entry}")
      if(DEFINED owner_${symbol} AND owner_${symbol} GREATER position)
        list(GET LAYERS ${owner_${symbol}} upper)
        list(APPEND violations "velmor_${layer} calls ${symbol} of velmor_${upper}, a layer above")
      endif()
    endforeach()
    math(EXPR position "${position} + 1")
  endforeach()
else()
  message(FATAL_ERROR "layer check: MODE must be includes or symbols")
endif()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "layer check: a folder reaches up (layers, lowest first: ${LAYERS})\n  ${text}")
endif()
