# The browser build: the game layers behind a web entry point, the scene packed as data.
add_executable(magbeads_web src/web/WebMain.cxx)
target_link_libraries(magbeads_web PRIVATE magbeads_app)
set_target_properties(magbeads_web PROPERTIES OUTPUT_NAME magbeads)
target_link_options(magbeads_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/scene.json@/assets/scene.json")
set_property(TARGET magbeads_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scene.json)
