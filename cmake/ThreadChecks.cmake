# Every target alike: a class's layout and inline checks must not differ between its users.
if(DV_THREAD_CHECKS)
  add_compile_definitions(DV_THREAD_CHECKS)
endif()
