// Must not compile with the core library's flags.
#include <QtWidgets/qwidget.h>
