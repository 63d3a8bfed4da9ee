# Every library the program builds against, found once, here, and used through
# its imported target: the packages' own targets where they ship one, a target
# of ours where they do not (libcsv ships none; ncursesw only a pkg-config file,
# with CMake's Curses module as the fallback).

find_package(SQLite3 REQUIRED)                   # SQLite::SQLite3
find_package(nlohmann_json 3 REQUIRED)           # nlohmann_json::nlohmann_json
find_package(CLI11 CONFIG REQUIRED)              # CLI11::CLI11 (header-only)
find_package(Eigen3 3.3 REQUIRED NO_MODULE)      # Eigen3::Eigen (header-only)
find_package(Threads REQUIRED)                   # Threads::Threads

# libcsv: a header and a library, no CMake or pkg-config file.
find_path(KORVANT_CSV_INCLUDE_DIR csv.h REQUIRED)
find_library(KORVANT_CSV_LIBRARY csv REQUIRED)
add_library(korvant_csv INTERFACE)
target_include_directories(korvant_csv SYSTEM INTERFACE ${KORVANT_CSV_INCLUDE_DIR})
target_link_libraries(korvant_csv INTERFACE ${KORVANT_CSV_LIBRARY})

# ncursesw for the terminal descriptions, as one target for whoever needs it.
add_library(korvant_ncursesw INTERFACE)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(NCURSESW QUIET IMPORTED_TARGET ncursesw)
endif()
if(NCURSESW_FOUND)
  target_link_libraries(korvant_ncursesw INTERFACE PkgConfig::NCURSESW)
else()
  set(CURSES_NEED_WIDE TRUE)
  find_package(Curses REQUIRED)
  target_include_directories(korvant_ncursesw INTERFACE ${CURSES_INCLUDE_DIRS})
  target_link_libraries(korvant_ncursesw INTERFACE ${CURSES_LIBRARIES})
endif()
