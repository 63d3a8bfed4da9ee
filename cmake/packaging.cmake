# What `cmake --install` puts where, and the Debian package `cpack -G DEB`
# makes from it (scripts/package.sh). With KORVANT_DEBIAN_LAYOUT the manual
# page and the changelog are installed compressed, as Debian wants them,
# beside a copyright file; without it they are installed as they are.

include(GNUInstallDirs)
option(KORVANT_DEBIAN_LAYOUT "Install compressed documentation and a copyright file, as a Debian package holds them" OFF)

set(KORVANT_MAINTAINER "KORVANT maintainers <maintainers@users.noreply.c-seed-442970d9.example>")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# zsh reads completions from the folders of its fpath: site-functions under a
# prefix of one's own, the vendors' folder in a Debian package.
if(KORVANT_DEBIAN_LAYOUT)
  set(KORVANT_ZSH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(KORVANT_ZSH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()

# The manual page carries the project's version and the installed paths.
configure_file(${PROJECT_SOURCE_DIR}/man/korvant.1.in ${PROJECT_BINARY_DIR}/man/korvant.1 @ONLY)

install(TARGETS korvant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/completion/korvant.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME korvant)
install(FILES ${PROJECT_SOURCE_DIR}/completion/_korvant DESTINATION ${KORVANT_ZSH_COMPLETIONS})
# The user's guide; the README is the developers'.
install(FILES ${PROJECT_SOURCE_DIR}/doc/guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${PROJECT_SOURCE_DIR}/examples/card.csv)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/card.csv DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

if(NOT KORVANT_DEBIAN_LAYOUT)
  install(FILES ${PROJECT_BINARY_DIR}/man/korvant.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  find_program(KORVANT_GZIP gzip REQUIRED)
  find_program(KORVANT_AWK awk REQUIRED)
  # The package's dates are its release's: the day of the project version's
  # entry in CHANGELOG.md, midnight UTC. cpack stamps the files it packs with
  # it (SOURCE_DATE_EPOCH), so that two builds of one commit make the same
  # package byte for byte.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_headings REGEX "^## \\[")
  string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
  set(release_day "")
  foreach(heading IN LISTS release_headings)
    if(heading MATCHES "^## \\[${version_pattern}\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      set(release_day ${CMAKE_MATCH_1})
      break()
    endif()
  endforeach()
  if(NOT release_day)
    message(FATAL_ERROR "CHANGELOG.md has no release '## [${PROJECT_VERSION}] - YYYY-MM-DD' for "
                        "the project's version (scripts/raise_version.sh makes it)")
  endif()
  execute_process(COMMAND date -u -d "${release_day} 00:00:00" +%s
                  OUTPUT_VARIABLE KORVANT_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/debian/cpack_dates.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "set(ENV{SOURCE_DATE_EPOCH} ${KORVANT_RELEASE_EPOCH})\n")

  set(deb_dir ${PROJECT_BINARY_DIR}/debian)
  add_custom_command(
    OUTPUT ${deb_dir}/changelog.gz
    COMMAND ${KORVANT_AWK} -v version=${PROJECT_VERSION} -v "maintainer=${KORVANT_MAINTAINER}"
            -f ${PROJECT_SOURCE_DIR}/cmake/debian/changelog.awk
            ${PROJECT_SOURCE_DIR}/CHANGELOG.md > ${deb_dir}/changelog
    COMMAND ${KORVANT_GZIP} -9nf ${deb_dir}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian/changelog.awk
    COMMENT "Debian changelog from CHANGELOG.md"
    VERBATIM)
  add_custom_command(
    OUTPUT ${deb_dir}/korvant.1.gz
    COMMAND ${KORVANT_GZIP} -9nc ${PROJECT_BINARY_DIR}/man/korvant.1 > ${deb_dir}/korvant.1.gz
    DEPENDS ${PROJECT_BINARY_DIR}/man/korvant.1
    VERBATIM)
  file(MAKE_DIRECTORY ${deb_dir})
  add_custom_target(korvant_debian_docs ALL DEPENDS ${deb_dir}/changelog.gz ${deb_dir}/korvant.1.gz)
  # Stripped as Debian's own tools strip: without the compiler's .comment.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korvant\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
  install(FILES ${deb_dir}/korvant.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${deb_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME korvant)
set(CPACK_PACKAGE_VENDOR "KORVANT maintainers")
set(CPACK_PACKAGE_CONTACT "${KORVANT_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive handicapping tool for horse races")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVANT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KORVANT ranks the horses of one race in an 80 x 25 text screen: type the\n"
    "race and up to 13 horses with eight ratings each, and the horses are\n"
    "ranked by a weighted score, the best at 100, with hard copies to a file\n"
    "or a printer command. Races are kept in a SQLite store, and whole race\n"
    "cards in CSV are ranked, imported and exported from the command line.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
include(CPack)
