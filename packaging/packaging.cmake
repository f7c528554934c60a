# Installs Quenbrook as a desktop program (cmake --install) and describes its Debian
# package (cpack -G DEB from the build folder). Included at the end of the top-level
# list, once the programs are known.
include(GNUInstallDirs)

set(quenbrook_app_id com.tolvarin.Quenbrook)
set(quenbrook_packaging_source ${CMAKE_CURRENT_LIST_DIR})
set(quenbrook_packaging_build ${CMAKE_BINARY_DIR}/packaging)
# GNUInstallDirs would name it after the project, "Quenbrook"; Debian wants the package's name.
set(quenbrook_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quenbrook)

if(TARGET quenbrook-cli)
  install(TARGETS quenbrook-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
  find_program(QUENBROOK_GZIP gzip REQUIRED)
  set(quenbrook_packaging_outputs)

  # Manual pages and the changelog go compressed, as Debian has them; -n leaves out the
  # name and time, so a rebuild gives the same bytes.
  function(quenbrook_gzipped source name)
    set(copy ${quenbrook_packaging_build}/${name})
    add_custom_command(OUTPUT ${copy}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                       COMMAND ${QUENBROOK_GZIP} -9nf ${copy}
                       DEPENDS ${source} VERBATIM)
    set(quenbrook_packaging_outputs ${quenbrook_packaging_outputs} ${copy}.gz PARENT_SCOPE)
  endfunction()

  configure_file(${quenbrook_packaging_source}/changelog.in ${quenbrook_packaging_build}/changelog.source @ONLY)
  quenbrook_gzipped(${quenbrook_packaging_build}/changelog.source changelog)
  install(FILES ${quenbrook_packaging_source}/copyright ${quenbrook_packaging_build}/changelog.gz
          DESTINATION ${quenbrook_doc_dir})

  if(TARGET quenbrook-cli)
    quenbrook_gzipped(${quenbrook_packaging_source}/quenbrook-cli.1 quenbrook-cli.1)
    install(FILES ${quenbrook_packaging_build}/quenbrook-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${quenbrook_packaging_source}/quenbrook-cli.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quenbrook-cli)
  endif()

  if(TARGET quenbrook)
    quenbrook_gzipped(${quenbrook_packaging_source}/quenbrook.1 quenbrook.1)
    install(FILES ${quenbrook_packaging_build}/quenbrook.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${quenbrook_packaging_source}/${quenbrook_app_id}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${quenbrook_packaging_source}/${quenbrook_app_id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    set(icon_source ${quenbrook_packaging_source}/icons/${quenbrook_app_id}.svg)
    set(icon_folder ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${icon_source} DESTINATION ${icon_folder}/scalable/apps)
    find_program(QUENBROOK_RSVG_CONVERT rsvg-convert)
    if(QUENBROOK_RSVG_CONVERT)
      foreach(size 16 22 24 32 48 64 128 256)
        set(png ${quenbrook_packaging_build}/icons/${size}x${size}/${quenbrook_app_id}.png)
        add_custom_command(OUTPUT ${png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${quenbrook_packaging_build}/icons/${size}x${size}
                           COMMAND ${QUENBROOK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_source}
                           DEPENDS ${icon_source} VERBATIM)
        list(APPEND quenbrook_packaging_outputs ${png})
        install(FILES ${png} DESTINATION ${icon_folder}/${size}x${size}/apps)
      endforeach()
    else()
      message(WARNING "rsvg-convert (Debian's librsvg2-bin) is missing: the icon is installed as SVG only")
    endif()

    # The guide stays where the window reads it (ui/), which a system that leaves out
    # /usr/share/doc keeps; the documentation folder points at it.
    file(MAKE_DIRECTORY ${quenbrook_packaging_build}/doc)
    file(CREATE_LINK ../../quenbrook/help ${quenbrook_packaging_build}/doc/help SYMBOLIC)
    install(FILES ${quenbrook_packaging_build}/doc/help DESTINATION ${quenbrook_doc_dir})
  endif()

  add_custom_target(quenbrook_packaging_files ALL DEPENDS ${quenbrook_packaging_outputs})

  if(QUENBROOK_BUILD_TESTS AND TARGET quenbrook-cli)
    add_test(NAME packaging_files COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/files_test.sh
                                          ${PROJECT_SOURCE_DIR} $<TARGET_FILE:quenbrook-cli>)
    set_tests_properties(packaging_files PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
  endif()
endif()

set(CPACK_PACKAGE_NAME quenbrook)
set(CPACK_PACKAGE_VENDOR Tolvarin)
set(CPACK_PACKAGE_CONTACT "Tolvarin <support@quenbrook.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.tolvarin.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "apply one edit to many text files at once")
# Lines of at most 80 characters, as a terminal shows the package's description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Quenbrook applies one find-and-replace, remove or insert edit to many text"
       "files at once. Build a list of files, one by one or by a folder scan with a"
       "name and type filter, pick one edit, preview it on one file, then run it over"
       "every checked file. Files keep their encoding and line breaks, a backup is"
       "made before each is written, and the last run can be undone."
       "."
       "The package holds the window, quenbrook, and quenbrook-cli, the command line"
       "program that runs the same edits for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
include(CPack)
