if(DV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Executables at a fixed address: the sanitizers' data for every check and global holds an
  # address, over a million in dvLauncher, which a position-independent executable relocates at
  # each start; the tests start thousands of processes. Libraries stay position independent.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
