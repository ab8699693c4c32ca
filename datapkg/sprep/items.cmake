# StringPrep profiles: each source here (written by tools/sprep/gen_profiles.py
# from RFC 3454's tables, committed) is compiled by zylsprep into the item
# NAME.spp, opened with usprep_open(nullptr, "NAME", ...). "uidna" is nameprep,
# the profile IDNA uses; README.md lists the others.
file(GLOB ZYL_SPREP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
foreach(src ${ZYL_SPREP_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  zyl_data_item(NAME ${name}.spp COMMAND zylsprep -o @OUTPUT@ ${src} DEPENDS zylsprep ${src})
endforeach()
