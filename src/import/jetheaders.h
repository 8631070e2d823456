#pragma once

// mdbtools' header, with its own warnings kept out of ours. glib.h has to come
// first: mdbtools.h includes it inside extern "C", where glib's C++ parts do
// not compile.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <glib.h>
#include <mdbtools.h>
#pragma GCC diagnostic pop
