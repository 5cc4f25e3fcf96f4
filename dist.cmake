# `make dist`: the distribution folder the installer runs from, build/dist: the two
# programs, memora-ical and the manual pages, "ActFile.Dat" naming Personal.Dat and a
# "Demo.Dat" of sample reminders.
add_executable(memora_make_demo tools/make_demo.cpp)
target_link_libraries(memora_make_demo PRIVATE memora_app)

set(MEMORA_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MEMORA_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MEMORA_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:memora> ${MEMORA_DIST_DIR}/memora
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:memora_install> ${MEMORA_DIST_DIR}/install
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:memora_ical> ${MEMORA_DIST_DIR}/memora-ical
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/memora.1 ${CMAKE_SOURCE_DIR}/docs/memora-ical.1
          ${MEMORA_DIST_DIR}
  COMMAND $<TARGET_FILE:memora_make_demo> ${MEMORA_DIST_DIR}
  COMMENT "Laying out the distribution folder in ${MEMORA_DIST_DIR}")
add_dependencies(dist memora memora_install memora_ical memora_make_demo)
