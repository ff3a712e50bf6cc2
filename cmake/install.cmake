# Installation as a desktop program, and the Debian package (cpack -G DEB).
include(GNUInstallDirs)
set(QUNO_APP_ID org.quno.QUNO)

install(TARGETS quno quno-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${QUNO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/${QUNO_APP_ID}.metainfo.xml.in ${QUNO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${QUNO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG, and PNG files drawn by the program's own icon code.
install(FILES data/quno.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUNO_APP_ID}.svg)
set(QUNO_ICON_SIZES 16 24 32 48 64 128 256)
set(QUNO_ICON_PNGS)
foreach(size ${QUNO_ICON_SIZES})
  list(APPEND QUNO_ICON_PNGS ${PROJECT_BINARY_DIR}/icons/${size}x${size}.png)
endforeach()
add_custom_command(OUTPUT ${QUNO_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:quno-icon-export> ${PROJECT_BINARY_DIR}/icons ${QUNO_ICON_SIZES}
  DEPENDS quno-icon-export COMMENT "Drawing the icon theme's PNG files")
foreach(size ${QUNO_ICON_SIZES})
  install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUNO_APP_ID}.png)
endforeach()

# Manual pages: quno's written, quno-cli's from its own help; both compressed as Debian wants.
configure_file(data/man/quno.1.in man/quno.1 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/quno-cli.1
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quno-cli> -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${PROJECT_BINARY_DIR}/man/quno-cli.1 -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
  DEPENDS quno-cli ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake COMMENT "Writing quno-cli.1")
set(QUNO_MAN_PAGES)
foreach(page quno quno-cli)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.1.gz
    COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/man/${page}.1
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1)
  list(APPEND QUNO_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
endforeach()
install(FILES ${QUNO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's changelog, as Debian wants it beside the copyright.
configure_file(data/changelog.in changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/changelog DEPENDS ${PROJECT_BINARY_DIR}/changelog)
add_custom_target(quno_install_data ALL
  DEPENDS ${QUNO_ICON_PNGS} ${QUNO_MAN_PAGES} ${PROJECT_BINARY_DIR}/changelog.gz)
# The Python module is installed too when it is built (python/CMakeLists.txt).
if(TARGET quno_python)
  add_dependencies(quno_install_data quno_python)
endif()

install(DIRECTORY samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quno/samples)
set(QUNO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quno)
install(FILES LICENSE DESTINATION ${QUNO_DOC_DIR} RENAME copyright)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${QUNO_DOC_DIR})

set(CPACK_PACKAGE_NAME quno)
set(CPACK_PACKAGE_VENDOR "The QUNO developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image-processing workbench for teaching")
set(CPACK_PACKAGE_DESCRIPTION
    "QUNO opens gray and colour images and runs about twenty classic\nimage-processing operations on them from its menus: binarization,\nhistograms, edges, thinning, noise removal, regions, colour and geometric\ntransforms, Hough, Fourier and wavelet transforms. Each result is shown at\nonce, and results are exact. quno-cli runs the same operations from the\ncommand line.")
set(CPACK_PACKAGE_CONTACT "The QUNO developers <developers@quno.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quno.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so not found among the shared libraries: the window system's
# plugins, the TIFF reader, and the fonts of the Chinese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The Python module (python/CMakeLists.txt) asks for its interpreter and numpy.
if(QUNO_PYTHON_RECOMMENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", ${QUNO_PYTHON_RECOMMENDS}")
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${QUNO_PYTHON_PACKAGE_SCRIPTS})
  string(APPEND CPACK_PACKAGE_DESCRIPTION
         "\nThe Python module quno gives them to Python 3, on numpy arrays.")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
