#pragma once

// Printer control as the documenter sees it: the print job and the
// definition file it loads, the layout, the page areas and the operations
// that add text and lines to a page.

#include "print/add_lines.h"
#include "print/area.h"
#include "print/definition.h"
#include "print/page.h"
#include "print/plain_lines.h"
#include "print/print_job.h"
#include "print/printer_state.h"
