find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
