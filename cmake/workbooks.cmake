# qhjx_workbooks(OUTPUTS OUT_DIR TABLE...): writes OUT_DIR/<name>.xls from
# every UTF-8 table given, with tools/xlsgen.py (python3-xlwt), and appends
# the workbooks to the list variable OUTPUTS. The shipped drill material, the
# test fixtures and the end-to-end fixtures are all made this way.
function(qhjx_workbooks out_var out_dir)
  set(books ${${out_var}})
  foreach(table IN LISTS ARGN)
    get_filename_component(name ${table} NAME_WE)
    set(out ${out_dir}/${name}.xls)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/xlsgen.py ${table} ${out}
      DEPENDS ${table} ${PROJECT_SOURCE_DIR}/tools/xlsgen.py
      COMMENT "Writing ${name}.xls")
    list(APPEND books ${out})
  endforeach()
  set(${out_var} ${books} PARENT_SCOPE)
endfunction()
