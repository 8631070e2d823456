// Must not compile with the core library's flags: the core is UI-free.
#include <QtWidgets/qwidget.h>
