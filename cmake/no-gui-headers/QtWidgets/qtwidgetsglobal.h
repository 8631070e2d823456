#error "The core library is UI-free: it may use QtCore only."
