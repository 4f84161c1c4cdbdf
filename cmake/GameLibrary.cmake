# Everything above the engine and the pure rules is one library: the battle rules, the match
# flow, the board, the shell and the authored scene call each other both ways, which separate
# static libraries could not link.
set(game_folders rules/battle flow board shell figures menus scene story online/match online/menus online/services)
set(game_globs)
foreach(folder ${game_folders})
  list(APPEND game_globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB game_sources CONFIGURE_DEPENDS ${game_globs})
if(NOT game_sources)
  set(game_sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
endif()
add_library(clawbrook_game STATIC ${game_sources})
target_include_directories(clawbrook_game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(clawbrook_game PUBLIC clawbrook_options clawbrook_rules clawbrook_engine nlohmann_json::nlohmann_json)
# the backend client speaks HTTP through cpp-httplib
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(clawbrook_game PUBLIC PkgConfig::CPPHTTPLIB)
target_link_libraries(clawbrook_game PUBLIC clawbrook_relay_client)
# the character sheet files are XML
find_package(pugixml REQUIRED)
target_link_libraries(clawbrook_game PUBLIC pugixml::pugixml)

# The headless drivers: the autoplayer, the online driver, the screen opener and the headless
# campaign battle press and drag as a player would. Only the executables, the benchmarks and the
# tests link them; the game itself never calls them.
file(GLOB driver_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/drivers/*.cpp)
add_library(clawbrook_drivers STATIC ${driver_sources})
target_link_libraries(clawbrook_drivers PUBLIC clawbrook_game)
