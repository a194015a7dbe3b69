// The program's general buffer for temporary text.
#include "dos/bdos.h"

char text_work_buffer[text_work_size];
