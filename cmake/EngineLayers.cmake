# The build checks that the engine libraries form layers: no cycle between engine_* libraries,
# no engine file including a header of a library its own does not link, and no outside
# library's header reaching a file outside the engine folder that wraps it.
# vx_library() records every engine_* library; vx_check_engine_layers() runs after all of
# them exist, writes their link graph and adds the check to the default build.
function(vx_check_engine_layers)
  get_property(libraries GLOBAL PROPERTY VX_ENGINE_LIBRARIES)
  set(graph "")
  set(sources "")
  foreach(library IN LISTS libraries)
    get_target_property(folder ${library} VX_SOURCE_FOLDER)
    get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    set(engine_links "")
    foreach(link IN LISTS links)
      if(link MATCHES "^engine_" AND TARGET ${link})
        list(APPEND engine_links ${link})
      endif()
    endforeach()
    string(REPLACE ";" " " engine_links "${engine_links}")
    string(APPEND graph "${library} ${folder} ${engine_links}\n")
    file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(graph_file ${PROJECT_BINARY_DIR}/engine_layers.txt)
  file(CONFIGURE OUTPUT ${graph_file} CONTENT "${graph}")
  # The parts' own files (tests and benches may look inside a folder).
  set(parts "")
  foreach(dir app game scenes server shell web ads house consent bridge promo menus)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND parts ${dir_sources})
  endforeach()
  set(parts_file ${PROJECT_BINARY_DIR}/engine_layers_parts.txt)
  list(JOIN parts "\n" parts_text)
  file(CONFIGURE OUTPUT ${parts_file} CONTENT "${parts_text}\n")
  set(stamp ${PROJECT_BINARY_DIR}/engine_layers.ok)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph_file} -DROOT=${PROJECT_SOURCE_DIR} -DPARTS=${parts_file}
                             -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_engine_layers.cmake
                     DEPENDS ${graph_file} ${parts_file} ${sources} ${parts} ${PROJECT_SOURCE_DIR}/cmake/check_engine_layers.cmake
                     COMMENT "Checking the engine's library layers"
                     VERBATIM)
  add_custom_target(engine_layers ALL DEPENDS ${stamp})
endfunction()
