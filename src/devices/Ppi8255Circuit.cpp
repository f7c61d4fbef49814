#include "devices/Ppi8255Circuit.h"

// The interface is complete in its header; this file keeps the one-class,
// one-pair layout of the tree.
