# Run by cpack on the package's staging tree before the package is made: adds the copyright
# file and the changelog to the documentation directory and compresses the changelog and the
# manual pages, as every Debian package carries them.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(docdir ${root}/${CPACK_VELMOR_DOCDIR})
file(COPY ${CPACK_VELMOR_DOC_FILES} DESTINATION ${docdir}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB manual_pages ${root}/${CPACK_VELMOR_MANDIR}/man1/*.1)
foreach(file IN LISTS manual_pages ITEMS ${docdir}/changelog)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "can't compress ${file}")
  endif()
endforeach()
