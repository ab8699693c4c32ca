# The locale bundles: every datapkg/locales/*.txt is a bundle source compiled
# by zylmakeres into the item <name>.res of the main tree (see README.md).
file(GLOB ZYL_LOCALE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
foreach(src ${ZYL_LOCALE_SOURCES})
  get_filename_component(name ${src} NAME_WLE)
  zyl_data_item(NAME ${name}.res COMMAND zylmakeres -o @OUTPUT@ ${src}
    DEPENDS zylmakeres ${src})
endforeach()
