# lld links the program and the hundred test programs in a fraction of the time the
# default linker takes. It is used when it is installed (`make` installs it) and the
# compiler takes it; without it everything links with the default linker.
# -DORV_LLD=OFF keeps the default linker.
option(ORV_LLD "Link with lld when it is installed" ON)
if(ORV_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ORV_HAVE_LLD)
  if(ORV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
