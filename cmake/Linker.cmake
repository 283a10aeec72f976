# lld where it is installed (scripts/setup-deps.sh installs it): the test executables each link
# most of the tree, and lld links dvLauncher in less than half the CPU time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld DV_HAVE_LLD)
if(DV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
