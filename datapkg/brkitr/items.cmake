# The break-iterator tree "brkitr": our rule sources, compiled at build time
# by zylbrk (tools/brkrules) into the items brkitr/<name>.brk. The compiler
# needs the property names: it finds them as a loose file in a data
# directory of the build tree that holds a copy of names/pnames.zyl.
set(ZYL_BRK_DATA_DIR ${CMAKE_CURRENT_BINARY_DIR}/brkitr-build-data)
set(ZYL_BRK_PNAMES ${ZYL_BRK_DATA_DIR}/zyldt41l/pnames.zyl)
add_custom_command(OUTPUT ${ZYL_BRK_PNAMES}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/../names/pnames.zyl ${ZYL_BRK_PNAMES}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../names/pnames.zyl
  COMMENT "Property names for the break rule compiler" VERBATIM)

foreach(kind char word line sent title)
  set(source ${CMAKE_CURRENT_LIST_DIR}/${kind}.txt)
  zyl_data_item(NAME ${kind}.brk TREE brkitr
    COMMAND zylbrk --data-dir ${ZYL_BRK_DATA_DIR} ${source} @OUTPUT@
    DEPENDS zylbrk ${source} ${ZYL_BRK_PNAMES})
endforeach()

# The Thai word dictionary: the committed word list (regenerate.sh lists it
# from Debian's libthai-data) compiled by zyldict into a compact trie.
zyl_data_item(NAME thaidict.dict TREE brkitr
  COMMAND zyldict build ${CMAKE_CURRENT_LIST_DIR}/thai_words.txt @OUTPUT@
  DEPENDS zyldict ${CMAKE_CURRENT_LIST_DIR}/thai_words.txt)
